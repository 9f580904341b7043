// Steps by hand in the converter: the parts of a drawn term and where they lie, the steps a
// right click on a part offers, the rows a chosen step adds, "Rückgängig" and "Wiederherstellen"
// on them, the forms asked for the new letters of a rule read backward, and a derivation built
// so saved, opened again and checked.
#include "derivation/DerivationSteps.h"
#include "tests/ui/PuzzleTest.h"
#include "tests/ui/UiTest.h"
#include "ui/U_Converter.h"
#include "ui/U_Latin1.h"
#include "ui/U_NewLettersDialog.h"
#include "ui/U_StringGrid.h"
#include "ui/U_TermPlaces.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>

namespace {

const QStringList AlgebraRules = {"J1=[[a]a]=", "C1=[[a]]=a", "C4=[[a]b]a=a"};

// Records what a term's drawing puts where; its letters have widths of their own, so that a part
// placed one slot off lands elsewhere.
class TPlacesCanvas : public TCanvas {
public:
  struct TText {
    char C;
    TRect Rect;
  };
  std::vector<TText> Texts;
  std::vector<TRect> Lines;
  std::vector<TRect> Ovals;

  void TextExtent(const std::string& Text, int& Width, int& Height) override {
    Width = 0;
    for (char c : Text) {
      Width += c == ' ' ? 4 : 3 + (static_cast<unsigned char>(c) % 7);
    }
    Height = 11;
  }
  void TextRect(const TRect& Rect, int, int, const std::string& Text) override {
    Texts.push_back({Text[0], Rect});
  }
  void SetPenWidth(int) override {}
  void Line(int X0, int Y0, int X1, int Y1) override { Lines.push_back({X0, Y0, X1, Y1}); }
  void Oval(const TRect& Rect) override { Ovals.push_back(Rect); }
  TBrushStyle BrushStyle() const override { return TBrushStyle::Solid; }
};

// A point that shows Part and none inside it: the middle of a letter or empty space, the top
// left corner of a cross, where only its own outline, overbar or parenthesis is.
QPoint PointOf(const TDrawnPart& Part) {
  const QRect& rect = Part.Rect;
  return Part.Span.Length > 1
             ? rect.topLeft()
             : QPoint(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
}

} // namespace

Q_DECLARE_METATYPE(TNotation)

class TConverterHandStepTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }
  TConverter& Converter() { return Form().Converter(); }
  TStringGrid& Grid() { return *Form().ConverterTab().StringGrid1; }

  // The point of the grid's viewport in the middle of the part Span of the last row's drawing.
  QPoint LastRowPoint(TTermSpan Span) {
    const int last = Converter().Model().rowCount() - 1;
    const std::string term = Converter().Model().Row(last).Term;
    const QRect cell = Grid().visualRect(Grid().model()->index(last, 1));
    for (const TDrawnPart& part : DrawnParts(term, Converter().Model().Drawing(last))) {
      if (part.Span == Span) {
        return cell.topLeft() + QPoint(2, 2) + PointOf(part);
      }
    }
    // Outside the grid: no step menu opens there.
    return {-1, -1};
  }

  // The step offered in Menu whose caption begins with Label.
  QAction* StepAction(QMenu& Menu, const QString& Label) {
    for (QAction* action : Menu.actions()) {
      if (action->text().startsWith(Label + "   ")) {
        return action;
      }
    }
    return nullptr;
  }

  // A right click on the part Span of the last row, and the step Label chosen in its menu.
  void TakeStep(TTermSpan Span, const QString& Label) {
    QMenu* menu = OpenContextMenu(Grid(), LastRowPoint(Span));
    QVERIFY(menu != nullptr);
    QAction* action = StepAction(*menu, Label);
    QVERIFY2(action != nullptr, qPrintable(Label));
    menu->hide();
    action->trigger();
  }

  void PressUndo() { QTest::keyClick(&Grid(), Qt::Key_Z, Qt::ControlModifier); }

private slots:
  void init() {
    F.Start(AlgebraRules);
    Form().PageControl1->setCurrentWidget(&Form().ConverterTab());
  }
  void cleanup() { F.Stop(); }

  // Each part's rectangle is where the engine draws it: a letter's where its text goes, a cross's
  // where its outline begins (box and oval), its stroke stands (overbar) or its parenthesis is
  // written; and a point that shows only the part leads back to it.
  void PartsLieWhereTheyAreDrawn_data() {
    QTest::addColumn<TNotation>("Notation");
    QTest::newRow("overbar") << TNotation::Overbar;
    QTest::newRow("box") << TNotation::Box;
    QTest::newRow("circle") << TNotation::Circle;
    QTest::newRow("parens") << TNotation::Parens;
  }
  void PartsLieWhereTheyAreDrawn() {
    QFETCH(TNotation, Notation);
    const std::string term = "[[aw]q][]m[[[k]]z]";
    TPlacesCanvas canvas;
    TTermDrawInfo info;
    info.Canvas = &canvas;
    info.Notation = Notation;
    MeasureTerm(DisplayForm(term, info), info);
    DrawTerm(DisplayForm(term, info), info, 0, 0);
    const std::vector<TDrawnPart> parts = DrawnParts(term, info);
    std::vector<TDrawnPart> letters;
    std::vector<TDrawnPart> crosses;
    for (const TDrawnPart& part : parts) {
      if (part.Span.Length == 1) {
        letters.push_back(part);
      } else if (part.Span.Length > 1) {
        crosses.push_back(part);
      }
      const std::optional<TDrawnPart> found = PartAt(term, info, PointOf(part));
      QVERIFY(found.has_value());
      QCOMPARE(found->Span, part.Span);
    }
    // Six letters and the two spaces that show the empty space of "[]".
    std::vector<TPlacesCanvas::TText> texts;
    std::copy_if(canvas.Texts.begin(), canvas.Texts.end(), std::back_inserter(texts),
                 [](const auto& Text) { return Text.C != '(' && Text.C != ')'; });
    QCOMPARE(texts.size(), std::size_t{8});

    QCOMPARE(letters.size(), std::size_t{6});
    std::size_t text = 0;
    for (const TDrawnPart& part : parts) {
      if (part.Span.Length == 1) {
        QCOMPARE(part.Rect.left(), texts[text].Rect.Left);
        QCOMPARE(part.Rect.right() + 1, texts[text].Rect.Right);
        QCOMPARE(texts[text].C, term[part.Span.Position]);
        ++text;
      } else if (part.Span.Length == 0) {
        QCOMPARE(part.Rect.left(), texts[text].Rect.Left);
        QCOMPARE(part.Rect.right() + 1, texts[text + 1].Rect.Right);
        text += 2;
      }
    }
    QCOMPARE(crosses.size(), std::size_t{6});
    if (Notation == TNotation::Circle || Notation == TNotation::Box) {
      // Outlines are drawn in the order of the opening characters, as the parts come.
      std::vector<TRect> outlines = canvas.Ovals;
      for (std::size_t line = 0; Notation == TNotation::Box && line < canvas.Lines.size();
           line += 4) {
        outlines.push_back(canvas.Lines[line]);
      }
      std::size_t outline = 0;
      for (const TDrawnPart& part : parts) {
        if (part.Span.Length > 1) {
          QCOMPARE(part.Rect.left(), outlines[outline].Left);
          QCOMPARE(part.Rect.top(), outlines[outline].Top);
          ++outline;
        }
      }
    } else if (Notation == TNotation::Overbar) {
      // Strokes come as the crosses close, the inner ones first.
      std::vector<TRect> strokes;
      std::copy_if(canvas.Lines.begin(), canvas.Lines.end(), std::back_inserter(strokes),
                   [](const TRect& Line) { return Line.Left == Line.Right; });
      std::sort(crosses.begin(), crosses.end(), [](const TDrawnPart& A, const TDrawnPart& B) {
        return A.Span.Position + A.Span.Length < B.Span.Position + B.Span.Length;
      });
      QCOMPARE(strokes.size(), crosses.size());
      for (std::size_t cross = 0; cross < crosses.size(); ++cross) {
        QCOMPARE(crosses[cross].Rect.right() + 1 - 3, strokes[cross].Left);
        QCOMPARE(crosses[cross].Rect.top(), strokes[cross].Top);
      }
    } else {
      std::size_t opening = 0;
      std::vector<TPlacesCanvas::TText> parens;
      std::copy_if(canvas.Texts.begin(), canvas.Texts.end(), std::back_inserter(parens),
                   [](const auto& Text) { return Text.C == '('; });
      for (const TDrawnPart& part : parts) {
        if (part.Span.Length > 1) {
          QCOMPARE(part.Rect.left(), parens[opening++].Rect.Left);
        }
      }
    }
  }

  // A right click on a part of the last row offers the steps that apply there above the grid's
  // own entries; one on another row, or beside the drawing, offers none.
  void RightClickOnTheLastRowOffersItsSteps() {
    F.Type("[[a]]b");
    QMenu* menu = OpenContextMenu(Grid(), LastRowPoint({0, 5}));
    QVERIFY(menu != nullptr);
    QCOMPARE(menu, Form().ConverterTab().TU_SG_Popup);
    QAction* reflection = StepAction(*menu, "C1");
    QVERIFY(reflection != nullptr);
    QCOMPARE(reflection->text(), QString("C1   an [[a]]"));
    QVERIFY(menu->actions().indexOf(reflection) <
            menu->actions().indexOf(Form().ConverterTab().Kopieren1));
    menu->hide();
    F.PressEnter();
    const QRect inputCell = Grid().visualRect(Grid().model()->index(0, 1));
    menu = OpenContextMenu(Grid(), inputCell.topLeft() + QPoint(3, 3));
    QVERIFY(menu != nullptr);
    QVERIFY(StepAction(*menu, "C1") == nullptr);
    QCOMPARE(menu->actions().first(), Form().ConverterTab().Kopieren1);
    menu->hide();
  }

  // A step forward and one backward, each its rows; Ctrl+Z takes back the last one at a time and
  // the menu's caption names it, Ctrl+Shift+Z brings it back.
  void StepsByHandAreUndoneAndRedone() {
    F.Type("[[a]]b");
    TakeStep({0, 5}, "C1");
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1"}));
    QCOMPARE(Converter().Model().Row(1).Term, std::string("ab"));
    QVERIFY(Form().UndoAction()->isEnabled());
    QCOMPARE(Form().UndoAction()->text(), QString("&Rückgängig: Schritt C1"));
    const int stepHeight = Grid().rowHeight(1);

    std::string askedLabel;
    std::string askedLetters;
    Converter().AskNewLetters = [&](const std::string& Label, const std::string& Letters) {
      askedLabel = Label;
      askedLetters = Letters;
      return std::optional<std::vector<TLetterValue>>({{'a', "[c]"}});
    };
    TakeStep({1, 1}, "J1" + FromLatin1(BackwardMark));
    QCOMPARE(askedLabel, std::string("J1") + BackwardMark);
    QCOMPARE(askedLetters, std::string("a"));
    const QStringList labels = F.Column(0);
    QVERIFY2(labels.size() >= 3 && labels[2] == "J1" + FromLatin1(BackwardMark),
             qPrintable(labels.join(',')));
    // The new form stands before b; C5 takes the [c] beside it out of [[c]] and puts the cross
    // first.
    QCOMPARE(FromLatin1(Converter().Model().Row(2).Term), QString("a[[[c]][c]]b"));
    QCOMPARE(FromLatin1(Converter().Model().Row(labels.size() - 1).Term), QString("[[][c]]ab"));

    PressUndo();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1"}));
    QCOMPARE(Form().UndoAction()->text(), QString("&Rückgängig: Schritt C1"));
    PressUndo();
    QCOMPARE(F.Column(0), QStringList{"Eingabe"});
    QVERIFY(!Form().UndoAction()->isEnabled());
    QTest::keyClick(&Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1"}));
    QCOMPARE(Grid().rowHeight(1), stepHeight);
    // On the puzzle tab the same keys act on the puzzle, not on these steps.
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
    QVERIFY(!Form().UndoAction()->text().contains("Schritt"));
    Form().UndoClick();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1"}));
  }

  // A step from the end of a transformation takes the place of its row "Ende", which undoing it
  // brings back.
  void StepAfterTheEndTakesItsPlaceUntilUndone() {
    F.Type("[[a]]");
    F.PressEnter();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "Ende"}));
    TakeStep({0, 1}, "C1" + FromLatin1(BackwardMark));
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "C1" + FromLatin1(BackwardMark)}));
    QCOMPARE(Converter().Model().Row(2).Term, std::string("[[a]]"));
    PressUndo();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "Ende"}));
    // A new input starts afresh: nothing is left to take back.
    F.Type("x");
    QVERIFY(!Form().UndoAction()->isEnabled());
  }

  // Built by hand, saved, opened again: the same rows, and the checker takes them.
  void DerivationBuiltByHandIsSavedAndHolds() {
    F.Type("[[x]y]x");
    Converter().AskNewLetters = [](const std::string&, const std::string&) {
      return std::optional<std::vector<TLetterValue>>({{'a', "y"}});
    };
    TakeStep({6, 1}, "C4");
    TakeStep({0, 1}, "J1" + FromLatin1(BackwardMark));
    const TDerivation built = Converter().Derivation();
    const QString fileName = F.Dir() + "/hand.txt";
    Converter().ChooseDerivationFile = [&](bool) { return fileName; };
    Converter().SaveDerivationClicked();
    Form().ConverterTab().E_Form->clear();
    Converter().OpenDerivationClicked();
    QVERIFY2(Form().StatusText().startsWith("Herleitung gültig: "),
             qPrintable(Form().StatusText()));
    const TDerivation opened = Converter().Derivation();
    QCOMPARE(opened.size(), built.size());
    for (std::size_t step = 0; step < built.size(); ++step) {
      QCOMPARE(opened[step].Label, built[step].Label);
      QCOMPARE(opened[step].Term, built[step].Term);
    }
  }

  // Cancelling the question for the new letters takes no step.
  void CancelledLettersTakeNoStep() {
    F.Type("x");
    Converter().AskNewLetters = [](const std::string&, const std::string&) {
      return std::optional<std::vector<TLetterValue>>();
    };
    TakeStep({0, 1}, "J1" + FromLatin1(BackwardMark));
    QCOMPARE(F.Column(0), QStringList{"Eingabe"});
    QVERIFY(!Form().UndoAction()->isEnabled());
  }

  // The dialog takes only forms whose crosses balance, and names the letter that does not.
  void LettersDialogTakesOnlyBalancedForms() {
    TNewLettersDialog dialog("J2" + std::string(BackwardMark), "ab", &Form());
    QTest::keyClicks(dialog.LetterEdit(0), "[x");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY2(dialog.Refusal().contains("Die Form für a"), qPrintable(dialog.Refusal()));
    QTest::keyClick(dialog.LetterEdit(0), Qt::Key_BracketRight);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const std::vector<TLetterValue> values = dialog.Values();
    QCOMPARE(values.size(), std::size_t{2});
    QCOMPARE(values[0], (TLetterValue{'a', "[x]"}));
    QCOMPARE(values[1], (TLetterValue{'b', ""}));
  }

  // A step of a rule that changes a term's value is marked so, forward and backward, as in a
  // found derivation.
  void StepOfARuleThatIsNotSoundIsMarked() {
    F.Stop();
    F.Start({"X=[a]=a", "C1=[[a]]=a"});
    F.Type("[[b]]");
    TakeStep({0, 5}, "X");
    TakeStep({0, 3}, "X" + FromLatin1(BackwardMark));
    TakeStep({0, 5}, "C1");
    TConverterModel& model = Converter().Model();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "X", "X" + FromLatin1(BackwardMark), "C1"}));
    for (int row : {1, 2}) {
      QCOMPARE(model.Row(row).Mark, TRowMark::Warning);
      QVERIFY2(model.Row(row).Note.starts_with("Regel ungültig"), model.Row(row).Note.c_str());
    }
    QCOMPARE(model.Row(3).Mark, TRowMark::None);
  }

  // The part a step changed stands on a light ground in the grid; the input is not marked.
  void ChangedPartsAreMarked() {
    F.Type("b[[a]]");
    TakeStep({1, 5}, "C1");
    TConverterModel& model = Converter().Model();
    QCOMPARE(model.rowCount(), 3);
    // "ba" after C1, C5 puts it in order.
    QCOMPARE(model.Row(1).Changed, (TTermSpan{1, 1}));
    QCOMPARE(model.Row(2).Changed, (TTermSpan{0, 2}));
    QVERIFY(model.ChangedRect(0).isEmpty());
    const QImage shown = Grid().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto marked = [&](int Row) {
      const QRect cell = Grid().visualRect(Grid().model()->index(Row, 1));
      int count = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
          const QColor colour = shown.pixelColor(x, y);
          count += colour.blue() < 200 && colour.red() > 230 && colour.green() > 200;
        }
      }
      return count;
    };
    QCOMPARE(marked(0), 0);
    // The mark covers the letter a, which is drawn on it: light, but not all of the slot.
    const QRect letter = model.ChangedRect(1);
    QVERIFY(marked(1) > letter.width() * letter.height() / 2);
    QVERIFY(marked(1) < letter.width() * letter.height());
  }
};

KF_UI_TEST(TConverterHandStepTest);

#include "ConverterHandStepTest.moc"
