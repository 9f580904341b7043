// kf_screen_grab FILE: saves a picture of the whole X screen as PNG into FILE and prints how many
// bands of dark pixel rows it shows (rows holding black text or lines, separated by light rows).
// The window test compares that count before and after a transformation.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace {

bool RowIsDark(const QImage& Picture, int Y) {
  for (int x = 0; x < Picture.width(); ++x) {
    if (qGray(Picture.pixel(x, Y)) < 80) {
      return true;
    }
  }
  return false;
}

int DarkBands(const QImage& Picture) {
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < Picture.height(); ++y) {
    const bool dark = RowIsDark(Picture, y);
    bands += dark && !inBand ? 1 : 0;
    inBand = dark;
  }
  return bands;
}

} // namespace

int main(int Argc, char** Argv) {
  QGuiApplication application(Argc, Argv);
  if (Argc != 2) {
    std::fprintf(stderr, "Aufruf: kf_screen_grab DATEI.png\n");
    return 2;
  }
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  if (screen.isNull() || !screen.save(QString::fromLocal8Bit(Argv[1]), "PNG")) {
    std::fprintf(stderr, "Bildschirmfoto kann nicht gespeichert werden\n");
    return 1;
  }
  std::printf("%d\n", DarkBands(screen));
  return 0;
}
