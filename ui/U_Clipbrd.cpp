/*
 * Adds formats to the system clipboard by rebuilding its whole content. PutText goes through
 * PutBuffer, and PutBuffer and PutHandle through AddFormat, which copies the present formats, adds
 * one and places the set again. Open and Close only keep a count here; they lock nothing.
 */
#include "ui/U_Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <memory>
#include <stdexcept>

namespace {

QClipboard& SystemClipboard() {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard()
                              : nullptr;
  if (!clipboard) {
    throw std::runtime_error("Zwischenablage kann nicht geöffnet werden");
  }
  return *clipboard;
}

// A copy of every format of Source. Images are kept as images: QMimeData hands them out only
// through imageData, not as bytes.
std::unique_ptr<QMimeData> CopyOf(const QMimeData* Source) {
  auto copy = std::make_unique<QMimeData>();
  // With no source the copy is empty, so the new format is placed alone.
  if (!Source) {
    return copy;
  }
  for (const QString& format : Source->formats()) {
    copy->setData(format, Source->data(format));
  }
  if (Source->hasImage()) {
    copy->setImageData(Source->imageData());
  }
  return copy;
}

// Releases one Open at the end of a scope, also when the scope is left by an error.
class TOpenClipboard {
public:
  // If Open throws, the destructor does not run, so no Close goes unmatched.
  explicit TOpenClipboard(TClipboard& Clipboard) : FClipboard(Clipboard) { FClipboard.Open(); }
  ~TOpenClipboard() { FClipboard.Close(); }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;

private:
  TClipboard& FClipboard;
};

} // namespace

void TClipboard::Open() {
  if (FOpenCount == 0) {
    // Called for its exception alone: a failure leaves the count at 0.
    SystemClipboard();
  }
  ++FOpenCount;
}

void TClipboard::Close() {
  if (FOpenCount > 0) {
    --FOpenCount;
  }
}

void TClipboard::Clear() {
  TOpenClipboard open(*this);
  SystemClipboard().clear();
}

void TClipboard::BeforeAdd() {}

template <typename TAdd> void TClipboard::AddFormat(TAdd Add) {
  TOpenClipboard open(*this);
  QClipboard& clipboard = SystemClipboard();
  // A copy is needed because setMimeData replaces the clipboard's present data object.
  std::unique_ptr<QMimeData> formats = CopyOf(clipboard.mimeData());
  Add(*formats);
  BeforeAdd();
  // The clipboard takes ownership here; if Add throws earlier, the old content stays.
  clipboard.setMimeData(formats.release());
}

void TClipboard::PutBuffer(const QString& Format, const QByteArray& Data) {
  AddFormat([&](QMimeData& Formats) { Formats.setData(Format, Data); });
}

void TClipboard::PutText(const std::string& Text) {
  // Byte 0xE4 becomes U+00E4 and is stored as the UTF-8 bytes C3 A4.
  PutBuffer(QStringLiteral("text/plain"), QString::fromLatin1(Text).toUtf8());
}

void TClipboard::PutHandle(const QImage& Picture) {
  AddFormat([&](QMimeData& Formats) { Formats.setImageData(Picture); });
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}
