/*
 * Offers the rule files as an exclusive group of menu entries and keeps the chosen name in the
 * worker's RuleFileName, which the menu reads back through RuleFile whenever it opens. A change
 * goes through SetRuleFile, whether it comes from an entry, from the user's own file or from the
 * stored setting at start, so that worker, settings and status line stay in step. An empty name
 * stands for the puzzle rules.
 */
#include "ui/U_RuleFileMenu.h"

#include "config/U_FileUtils.h"
#include "ui/U_FileNames.h"
#include "ui/U_TransformRun.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

#include <exception>
#include <utility>

namespace {

const QString RuleFileKey = QStringLiteral("Regeln/Datei");

// A shipped rule set (kreuzform.ini, algebra.ini) beside the program or where it is installed;
// empty when there is none.
QString ShippedRuleFile(const QString& Name) {
  // The names are appended without a separator, so the directory has to end in one.
  const QString programDir = FromFileName(AppDir());
  for (const QString& candidate :
       {programDir + Name, programDir + QStringLiteral("../share/kreuzform/") + Name}) {
    if (QFileInfo(candidate).isFile()) {
      // The menu compares file names as plain strings, so the detour is folded here:
      // /usr/bin/../share/kreuzform/algebra.ini becomes /usr/share/kreuzform/algebra.ini.
      return QDir::cleanPath(candidate);
    }
  }
  return {};
}

} // namespace

// The shipped sets first: the puzzle rules are the rule file beside the program, which a user may
// have edited; then the file of one's own, which stays checked while it is in use.
TRuleFileMenu::TRuleFileMenu(QMenuBar& Bar, QStatusBar& StatusLine, TTransformRun& Run,
                             std::function<QString()> ChooseOwnFile, QObject* Parent)
    : QObject(Parent), FRun(Run), FChooseOwnFile(std::move(ChooseOwnFile)),
      FLabel(new QLabel(&StatusLine)) {
  QMenu* rules = Bar.addMenu(QStringLiteral("Re&geln"));
  auto* choices = new QActionGroup(rules);
  const auto addChoice = [&](const QString& Caption, const QString& FileName) {
    // FileName is captured by value, as the entry outlives this constructor.
    QAction* choice = rules->addAction(Caption, this, [this, FileName] { SetRuleFile(FileName); });
    choice->setCheckable(true);
    choice->setData(FileName);
    choices->addAction(choice);
    return choice;
  };
  addChoice(QStringLiteral("&Rätselregeln"), QString());
  const QString algebra = ShippedRuleFile(QStringLiteral("algebra.ini"));
  // Without the file the entry is disabled, since its empty name would select the puzzle rules.
  addChoice(QStringLiteral("&Algebraregeln"), algebra)->setEnabled(!algebra.isEmpty());
  rules->addSeparator();
  QAction* own = rules->addAction(QStringLiteral("Regeldatei &öffnen..."), this, [this] {
    const QString chosen = FChooseOwnFile();
    if (!chosen.isEmpty()) {
      SetRuleFile(chosen);
    }
  });
  own->setCheckable(true);
  choices->addAction(own);
  connect(rules, &QMenu::aboutToShow, this, [this, choices, own] {
    // A click checks this entry even when the file dialog is then cancelled, so the marks are
    // worked out anew at each opening: first this one, then a shipped entry with the name in use
    // takes the mark over.
    own->setChecked(true);
    for (QAction* choice : choices->actions()) {
      if (choice != own && choice->data().toString() == RuleFile()) {
        choice->setChecked(true);
      }
    }
  });
  FLabel->setObjectName(QStringLiteral("L_RuleFile"));
  StatusLine.insertPermanentWidget(0, FLabel);
  // A key never written yields an empty string, and with it the puzzle rules.
  SetRuleFile(QSettings().value(RuleFileKey).toString());
}

void TRuleFileMenu::SetRuleFile(const QString& FileName) {
  FRun.RuleFileName = ToFileName(FileName);
  QSettings().setValue(RuleFileKey, FileName);
  const QString shown =
      FileName.isEmpty() ? QStringLiteral("kreuzform.ini") : QFileInfo(FileName).fileName();
  FLabel->setText(QStringLiteral("Regeln: %1").arg(shown));
  FLabel->setToolTip(FileName.isEmpty() ? RuleFileInUse() : FileName);
}

QString TRuleFileMenu::RuleFile() const {
  return FromFileName(FRun.RuleFileName);
}

QString TRuleFileMenu::RuleFileInUse() {
  // The constructor gets here through SetRuleFile, so a failing lookup costs only the full path in
  // the tooltip and not the menu.
  try {
    return FromFileName(AppIniFile());
  } catch (const std::exception&) {
    return QStringLiteral("kreuzform.ini");
  }
}
