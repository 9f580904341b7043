// The converter's menu "Ansicht": the notation every row is drawn, copied and exported in,
// remembered between runs.
#include "ui/U_Converter.h"

#include "ui/U_StringGrid.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace {

const QString NotationKey = QStringLiteral("Ansicht/Schreibweise");

QString NotationCaption(TNotation Notation) {
  switch (Notation) {
  case TNotation::Overbar:
    return QStringLiteral("&Überstrich mit Haken");
  case TNotation::Box:
    return QStringLiteral("&Kästen");
  case TNotation::Circle:
    return QStringLiteral("Kreise und &Ovale");
  case TNotation::Parens:
    return QStringLiteral("Kla&mmern");
  }
  return {};
}

} // namespace

// Needs FNotationActions to be filled before SetNotation runs at the end, which ticks the entry of
// the remembered notation.
void TConverter::AddNotationMenu(QMenuBar& Bar) {
  QMenu* view = Bar.addMenu(QStringLiteral("&Ansicht"));
  view->setObjectName(QStringLiteral("M_Ansicht"));
  FNotationActions = new QActionGroup(view);
  for (TNotation notation : Notations) {
    QAction* action = view->addAction(NotationCaption(notation));
    action->setObjectName(QStringLiteral("A_Notation_") +
                          QString::fromLatin1(NotationName(notation)));
    action->setCheckable(true);
    action->setData(static_cast<int>(notation));
    FNotationActions->addAction(action);
    // Setting the tick from code does not emit triggered, so SetNotation at start-up does not
    // write the setting again.
    connect(action, &QAction::triggered, this, [this, notation] {
      SetNotation(notation);
      QSettings().setValue(NotationKey, QString::fromLatin1(NotationName(notation)));
    });
  }
  // Overbar stays in use if NotationNamed leaves the variable as it is.
  TNotation remembered = TNotation::Overbar;
  NotationNamed(QSettings().value(NotationKey).toString().toStdString(), remembered);
  SetNotation(remembered);
}

// The template is changed before the drawings are forgotten, so that whatever is measured from
// then on finds the new notation. The columns are fitted only after that, as the old widths belong
// to the old drawings.
void TConverter::SetNotation(TNotation Notation) {
  DrawTemplate.Notation = Notation;
  // Without the menu there are no entries to tick, but the rows still change.
  if (FNotationActions) {
    for (QAction* action : FNotationActions->actions())
      action->setChecked(action->data().toInt() == static_cast<int>(Notation));
  }
  // Rows are measured when shown, so only those in view are measured again now.
  FModel.ForgetDrawings();
  FitColumnsToRows();
  FGrid.viewport()->update();
}
