#pragma once
// TClipboard: the system clipboard for the program's copy commands.
//
// Unlike QClipboard::setMimeData, placing a format here never drops what is already on the
// clipboard: the current formats are copied, the new one is added, and the whole set is placed
// again. So formats placed one after the other in separate calls end up side by side, and a copy
// command empties the clipboard itself, once, with Clear.
#include <QByteArray>
#include <QString>

#include <string>

class QImage;
class QMimeData;

class TClipboard {
public:
  TClipboard() = default;
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Open and Close nest; the clipboard is open while more Opens than Closes have been made.
  // Open fails with "Zwischenablage kann nicht geöffnet werden" when there is none.
  void Open();
  void Close();
  int OpenCount() const { return FOpenCount; }

  void Clear();
  // The step before a format is placed. It keeps the clipboard as it is.
  void BeforeAdd();
  // Places Data under the MIME type Format.
  void PutBuffer(const QString& Format, const QByteArray& Data);
  // Places Text (one-byte Latin-1 characters) as plain text.
  void PutText(const std::string& Text);
  // Places Picture as the clipboard's image.
  void PutHandle(const QImage& Picture);

private:
  int FOpenCount = 0;

  // Current formats plus one more, placed as a whole; Add fills in the new format.
  template <typename TAdd> void AddFormat(TAdd Add);
};

// The program's one clipboard object.
TClipboard& Clipboard();
