// A character is clipped to its slot only where its ink comes near the slot's edge; for every
// character of Latin-1, in the converter's font and at the scales of a PNG, the picture is the
// one a clip of every character gives.
#include "export/U_DerivationPicture.h"
#include "export/U_QtCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int Left = 6;
constexpr int Top = 5;

// Character C drawn into its slot as the engine asks for it, by the canvas or with a clip of its
// own around the slot.
QImage DrawnCharacter(char C, double Scale, bool ClipAlways) {
  TQtCanvas canvas(ConverterFont());
  int width = 0;
  int height = 0;
  canvas.TextExtent(std::string(1, C), width, height);
  const TRect slot{Left, Top, Left + width + 2, Top + height + 3};
  QImage image(static_cast<int>((slot.Right + Left) * Scale),
               static_cast<int>((slot.Bottom + Top) * Scale), QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(Scale, Scale);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  if (ClipAlways) {
    painter.setFont(ConverterFont());
    painter.setClipRect(QRect(slot.Left, slot.Top, slot.Right - slot.Left, slot.Bottom - slot.Top));
    painter.drawText(QPoint(slot.Left, slot.Top + QFontMetrics(ConverterFont()).ascent()),
                     QString(QChar::fromLatin1(C)));
  } else {
    canvas.Begin(painter);
    canvas.TextRect(slot, slot.Left, slot.Top, std::string(1, C));
    canvas.End();
  }
  painter.end();
  return image;
}

class ClipScales : public testing::TestWithParam<double> {};

TEST_P(ClipScales, EveryCharacterLooksAsIfClipped) {
  const double scale = GetParam();
  for (int code = 0x21; code <= 0xff; ++code) {
    if (code >= 0x7f && code <= 0xa0)
      continue; // control characters and the no-break space
    const char c = static_cast<char>(code);
    EXPECT_EQ(DrawnCharacter(c, scale, false), DrawnCharacter(c, scale, true))
        << "character " << code << " at scale " << scale;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ClipScales, testing::Values(0.25, 1.0, 2.5, 8.0));

} // namespace
