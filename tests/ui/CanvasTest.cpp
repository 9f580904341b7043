// The engine's drawing through the canvas over QPainter, checked pixel by pixel.
#include "export/U_QtCanvas.h"
#include "tests/ui/UiTest.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

QFont TestFont() {
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  font.setFamily(font.defaultFamily());
  font.setPixelSize(16);
  return font;
}

// Draws Term at (0, 0) on a white picture of its measured size, optionally clipped to Clip.
QImage Draw(const std::string& Term, TTermDrawInfo& Info, const QRect& Clip = QRect()) {
  TQtCanvas canvas(TestFont());
  Info.Canvas = &canvas;
  MeasureTerm(Term, Info);
  QImage picture(Info.Width, Info.Height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  if (!Clip.isNull()) {
    painter.setClipRect(Clip);
  }
  canvas.Begin(painter);
  DrawTerm(Term, Info, 0, 0);
  canvas.End();
  return picture;
}

int Slot(char C) {
  return QFontMetrics(TestFont()).horizontalAdvance(QChar(C)) + 2;
}

bool HasBlackIn(const QImage& Picture, const QRect& Area) {
  for (int y = Area.top(); y <= Area.bottom(); ++y) {
    for (int x = Area.left(); x <= Area.right(); ++x) {
      if (Picture.pixel(x, y) == Black) {
        return true;
      }
    }
  }
  return false;
}

// A widget that asks its canvas, while it paints, which part of it can be seen.
class TVisibleRectProbe : public QWidget {
public:
  using QWidget::QWidget;

  std::optional<TRect> Seen;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TQtCanvas canvas(TestFont());
    canvas.Begin(painter);
    Seen = canvas.VisibleRect();
    canvas.End();
  }
};

} // namespace

class TCanvasTest : public QObject {
  Q_OBJECT

private slots:
  void WorkedExample() {
    TTermDrawInfo info;
    const QImage picture = Draw("[[a]b]", info);
    const int wa = Slot('a');
    const int wb = Slot('b');
    const int bottom = info.Height;
    QCOMPARE(info.Width, wa + 3 + wb + 3);
    QCOMPARE(info.Height, QFontMetrics(TestFont()).height() + 6);

    // Outer overbar at y 0 over everything up to the outer stroke.
    for (int x = 0; x <= wa + 3 + wb; ++x) {
      QCOMPARE(picture.pixel(x, 0), Black);
    }
    // Inner overbar at y 3 over a only; nothing at level 1 over the closing slot or b.
    for (int x = 0; x < wa; ++x) {
      QCOMPARE(picture.pixel(x, 3), Black);
    }
    for (int x = wa + 1; x < wa + 3 + wb; ++x) {
      QCOMPARE(picture.pixel(x, 3), White);
    }
    // The strokes reach from their level down to the last row; between the bars lies nothing.
    for (int y = 0; y < bottom; ++y) {
      QCOMPARE(picture.pixel(wa, y), y == 0 || y >= 3 ? Black : White);
      QCOMPARE(picture.pixel(wa + 3 + wb, y), Black);
    }
    for (int y : {1, 2, 4, 5}) {
      QCOMPARE(picture.pixel(1, y), White);
    }
    // The texts stand on the top line 6, each in its own slot.
    QVERIFY(HasBlackIn(picture, QRect(0, 6, wa, bottom - 6)));
    QVERIFY(HasBlackIn(picture, QRect(wa + 3, 6, wb, bottom - 6)));
    QVERIFY(!HasBlackIn(picture, QRect(wa + 1, 6, 2, bottom - 6)));
  }

  void LinesLeaveTheirEndPointOut() {
    TTermDrawInfo info;
    const QImage picture = Draw("[a", info);
    const int wa = Slot('a');
    QCOMPARE(info.Width, wa);
    QCOMPARE(picture.pixel(wa - 1, 0), Black);
    QImage wider(wa + 2, info.Height, QImage::Format_RGB32);
    wider.fill(Qt::white);
    {
      TQtCanvas canvas(TestFont());
      QPainter painter(&wider);
      painter.setPen(Qt::black);
      canvas.Begin(painter);
      canvas.SetPenWidth(1);
      canvas.Line(0, 0, wa, 0);
      canvas.Line(wa + 1, 0, wa + 1, 3);
      canvas.End();
    }
    QCOMPARE(wider.pixel(wa - 1, 0), Black);
    QCOMPARE(wider.pixel(wa, 0), White);
    QCOMPARE(wider.pixel(wa + 1, 2), Black);
    QCOMPARE(wider.pixel(wa + 1, 3), White);
  }

  void ClearBrushLeavesTheBackground() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TQtCanvas canvas(TestFont());
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    canvas.Begin(painter);
    QCOMPARE(canvas.BrushStyle(), TBrushStyle::Clear);
    canvas.TextRect({0, 0, 20, 30}, 0, 0, " ");
    painter.setBrush(Qt::white);
    QCOMPARE(canvas.BrushStyle(), TBrushStyle::Solid);
    canvas.TextRect({20, 0, 30, 30}, 20, 0, " ");
    canvas.End();
    painter.end();
    QCOMPARE(picture.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(picture.pixel(25, 5), White);
    QCOMPARE(picture.pixel(35, 5), qRgb(255, 0, 0)); // the fill stays inside its rectangle
  }

  void TextIsClippedToItsSlot() {
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TQtCanvas canvas(TestFont());
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    canvas.Begin(painter);
    canvas.TextRect({10, 0, 13, 30}, 10, 0, "W");
    canvas.End();
    painter.end();
    QVERIFY(HasBlackIn(picture, QRect(10, 0, 3, 30)));
    QVERIFY(!HasBlackIn(picture, QRect(13, 0, 47, 30)));
  }

  void VisibleRectFollowsTheClip() {
    QImage picture(100, 50, QImage::Format_RGB32);
    TQtCanvas canvas(TestFont());
    QPainter painter(&picture);
    canvas.Begin(painter);
    const TRect whole = canvas.VisibleRect();
    QCOMPARE((QList<int>{whole.Left, whole.Top, whole.Right, whole.Bottom}),
             (QList<int>{0, 0, 100, 50}));
    painter.setClipRect(QRect(10, 20, 30, 5));
    const TRect clipped = canvas.VisibleRect();
    QCOMPARE((QList<int>{clipped.Left, clipped.Top, clipped.Right, clipped.Bottom}),
             (QList<int>{10, 20, 40, 25}));
    canvas.End();
  }

  // A widget is painted into its window's backing store at its place in the window; its visible
  // area is still all of it, not its size shifted up and left by that place.
  void AWidgetLowInItsWindowSeesAllOfItself() {
    QWidget window;
    window.resize(300, 200);
    TVisibleRectProbe probe(&window);
    probe.setGeometry(40, 70, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    probe.Seen.reset();
    probe.update();
    QTRY_VERIFY(probe.Seen.has_value());
    const TRect seen = *probe.Seen;
    QCOMPARE((QList<int>{seen.Left, seen.Top, seen.Right, seen.Bottom}),
             (QList<int>{0, 0, 200, 100}));
  }

  void ClippedDrawingMatchesTheFullDrawingInside() {
    const std::string term = std::string(30, '[') + "ab[c]" + std::string(30, ']');
    TTermDrawInfo info;
    const QImage full = Draw(term, info);
    const QRect clip(20, 40, 60, 40);
    const QImage clipped = Draw(term, info, clip);
    QCOMPARE(clipped.copy(clip), full.copy(clip));
    QVERIFY(HasBlackIn(clipped, clip));
  }
};

KF_UI_TEST(TCanvasTest);

#include "CanvasTest.moc"
