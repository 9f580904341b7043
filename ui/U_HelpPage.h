#pragma once
// The short help page of the menu "Hilfe".
#include <QString>

class QWidget;

// Shows the page over Parent; RuleFile is the rule file the converter reads, as the user finds it.
void ShowHelpPage(QWidget* Parent, const QString& RuleFile);
