// kf_screen_grab FILE [LEFT]: saves a picture of the whole X screen as PNG into FILE and prints
// two numbers: how many bands of dark pixel rows it shows (rows holding black text or lines,
// separated by light rows), and the height of the tallest light run between two bands. Only
// pixels from column LEFT on count (0 unless given), so that a column of labels beside a grid
// cannot hide a grid row drawn blank. The window tests compare the count before and after a
// transformation, and read a gap taller than a grid row as a band of blank rows.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct TBands {
  int Count = 0;
  int LargestGap = 0;
};

bool RowIsDark(const QImage& Picture, int Left, int Y) {
  for (int x = Left; x < Picture.width(); ++x) {
    if (qGray(Picture.pixel(x, Y)) < 80) {
      return true;
    }
  }
  return false;
}

TBands DarkBands(const QImage& Picture, int Left) {
  TBands bands;
  int lastDark = -1;
  for (int y = 0; y < Picture.height(); ++y) {
    if (!RowIsDark(Picture, Left, y)) {
      continue;
    }
    if (lastDark != y - 1) {
      ++bands.Count;
      if (lastDark >= 0) {
        bands.LargestGap = std::max(bands.LargestGap, y - lastDark - 1);
      }
    }
    lastDark = y;
  }
  return bands;
}

} // namespace

int main(int Argc, char** Argv) {
  QGuiApplication application(Argc, Argv);
  if (Argc < 2 || Argc > 3) {
    std::fprintf(stderr, "Aufruf: kf_screen_grab DATEI.png [LINKS]\n");
    return 2;
  }
  const int left = Argc == 3 ? std::atoi(Argv[2]) : 0;
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  if (screen.isNull() || !screen.save(QString::fromLocal8Bit(Argv[1]), "PNG")) {
    std::fprintf(stderr, "Bildschirmfoto kann nicht gespeichert werden\n");
    return 1;
  }
  const TBands bands = DarkBands(screen, left);
  std::printf("%d %d\n", bands.Count, bands.LargestGap);
  return 0;
}
