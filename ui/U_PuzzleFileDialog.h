#pragma once
// The dialogs in which the user chooses a puzzle file to open or to save.
#include "ui/U_PuzzleDocument.h"

#include <QString>

class QWidget;

// Asks for the puzzle file to open or save, starting in Directory with FileName; returns the
// chosen file, or an empty string when the user cancels.
QString AskForPuzzleFile(QWidget* Parent, TDocumentDialogs::TFileDialogKind Kind,
                         const QString& Directory, const QString& FileName);
