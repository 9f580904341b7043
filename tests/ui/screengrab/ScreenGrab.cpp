// kf_screen_grab FILE [LEFT]: saves a picture of the whole X screen as PNG into FILE and prints
// two numbers: how many bands of dark pixel rows it shows (rows holding black text or lines,
// separated by light rows), and the height of the tallest light run between two bands. Only
// pixels from column LEFT on count (0 unless given), so that a column of labels beside a grid
// cannot hide a grid row drawn blank. The window tests compare the count before and after a
// transformation, and read a gap taller than a grid row as a band of blank rows.
//
// kf_screen_grab --colour RRGGBB FILE: prints how many pixels of the picture FILE have exactly
// that colour, such as the ground of a part the converter marks.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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

long long PixelsOfColour(const QImage& Picture, QRgb Colour) {
  long long count = 0;
  for (int y = 0; y < Picture.height(); ++y) {
    for (int x = 0; x < Picture.width(); ++x) {
      count += (Picture.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF);
    }
  }
  return count;
}

} // namespace

int main(int Argc, char** Argv) {
  QGuiApplication application(Argc, Argv);
  if (Argc == 4 && std::string(Argv[1]) == "--colour") {
    const QImage picture(QString::fromLocal8Bit(Argv[3]));
    if (picture.isNull()) {
      std::fprintf(stderr, "Bild kann nicht gelesen werden\n");
      return 1;
    }
    std::printf("%lld\n", PixelsOfColour(picture, std::strtoul(Argv[2], nullptr, 16)));
    return 0;
  }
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
