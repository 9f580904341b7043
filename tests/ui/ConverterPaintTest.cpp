// The converter grid as it reaches the screen: at several window sizes and after scrolling with
// the wheel and the scroll bar, every visible step row shows its drawn term, the bottom rows
// included, and what the window shows is what a full repaint would draw.
#include "tests/ui/UiTest.h"

#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <vector>

namespace {

// Steps of different depths, so the rows differ in height and width.
std::vector<TTransformStep> VariedSteps(int Count) {
  std::vector<TTransformStep> steps;
  for (int i = 0; i < Count; ++i) {
    const int depth = 1 + i % 4;
    const std::string core = std::string(1, static_cast<char>('a' + i % 26)) + "[b]";
    steps.push_back({"C" + std::to_string(i),
                     std::string(depth, '[') + core + std::string(depth, ']'), depth, 1});
  }
  return steps;
}

bool HasDarkPixel(const QImage& Image, const QRect& Area) {
  for (int y = Area.top(); y <= Area.bottom(); ++y) {
    for (int x = Area.left(); x <= Area.right(); ++x) {
      if (qGray(Image.pixel(x, y)) < 128) {
        return true;
      }
    }
  }
  return false;
}

void Wheel(QWidget* Viewport, int Notches) {
  const QPointF pos = QRectF(Viewport->rect()).center();
  QWheelEvent wheel(pos, Viewport->mapToGlobal(pos), QPoint(), QPoint(0, -120 * Notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Viewport, &wheel);
}

} // namespace

class TConverterPaintTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  // The viewport as the window's backing store holds it after the pending repaints: only what
  // was really painted, also after the viewport scrolled its old pixels. Rows that scroll into
  // view are sized then, and the grid lays out resized rows on a timer of its own, whose repaint
  // comes one round of events later.
  QImage ShownViewport() {
    QWidget* viewport = Form().ConverterTab().StringGrid1->viewport();
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    const QPoint origin = viewport->mapTo(&Form(), QPoint(0, 0));
    return Form()
        .screen()
        ->grabWindow(Form().winId(), origin.x(), origin.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  void CheckEveryVisibleRowIsDrawn(const QString& Where) {
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    QWidget* viewport = grid.viewport();
    // Nothing of the window lies over the grid's visible area or cuts it off.
    QCOMPARE(viewport->visibleRegion(), QRegion(viewport->rect()));
    const QImage shown = ShownViewport();
    QCOMPARE(shown.size(), viewport->size());
    int checked = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
      const QRect cell = grid.CellRect(row, 1) & viewport->rect();
      // A row cut off after a few pixels may not reach its first dark pixel yet.
      if (cell.isEmpty() || cell.height() < std::min(grid.rowHeight(row) - 1, 12)) {
        continue;
      }
      ++checked;
      QVERIFY2(HasDarkPixel(shown, cell), qPrintable(QString("%1: row %2 (%3) shows no term")
                                                         .arg(Where)
                                                         .arg(row)
                                                         .arg(grid.Cells(0, row))));
    }
    QVERIFY2(checked >= 5, qPrintable(Where));
    // The rows fill the grid down to its bottom edge, so the bottom rows were among those checked.
    QVERIFY2(grid.rowAt(viewport->height() - 1) >= 0, qPrintable(Where));
    // Nothing half drawn or left over from before the scrolling: the window shows what a full
    // repaint of the grid draws.
    const QImage repainted = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(shown == repainted, qPrintable(Where + ": the window shows stale pixels"));
  }

private slots:
  void cleanup() { F.Stop(); }

  void EveryVisibleRowIsDrawn_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("as designed") << QSize(758, 495);
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1600x1000") << QSize(1600, 1000);
  }

  void EveryVisibleRowIsDrawn() {
    QFETCH(QSize, windowSize);
    F.Start();
    Form().resize(windowSize);
    F.Type("[[a][b]]c");
    F.PressEnter();
    Form().Converter().AddTransformRows(VariedSteps(80), 80, 80);
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    QScrollBar& bar = *grid.verticalScrollBar();
    QTRY_VERIFY(bar.maximum() > 0);
    CheckEveryVisibleRowIsDrawn("at the start");
    if (QTest::currentTestFailed()) {
      return;
    }
    const std::vector<std::pair<QString, std::function<void()>>> moves = {
        {"wheel down", [&] { Wheel(grid.viewport(), 1); }},
        {"wheel down 3", [&] { Wheel(grid.viewport(), 3); }},
        {"page down", [&] { bar.triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"single step down", [&] { bar.triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"to the end", [&] { bar.setValue(bar.maximum()); }},
        {"wheel up", [&] { Wheel(grid.viewport(), -2); }},
        {"page up", [&] { bar.triggerAction(QAbstractSlider::SliderPageStepSub); }},
        {"to the middle", [&] { bar.setValue(bar.maximum() / 2); }},
        {"to the start", [&] { bar.setValue(0); }}};
    for (const auto& [name, move] : moves) {
      const int before = bar.value();
      move();
      QVERIFY2(bar.value() != before, qPrintable(name));
      CheckEveryVisibleRowIsDrawn(name);
      if (QTest::currentTestFailed()) {
        return;
      }
    }
  }
};

KF_UI_TEST(TConverterPaintTest);

#include "ConverterPaintTest.moc"
