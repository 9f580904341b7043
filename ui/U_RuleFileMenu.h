#pragma once
// TRuleFileMenu: the menu "Regeln", which chooses the rule file that the converter, "Lösen" and
// "Weg finden" read: the puzzle rules beside the program, the shipped algebra rules, or a file of
// one's own. The choice is given to the worker, remembered for the next start and named in the
// status line.
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QMenuBar;
class QStatusBar;
class TTransformRun;

class TRuleFileMenu : public QObject {
  Q_OBJECT

public:
  // ChooseOwnFile asks for a file of one's own; empty: cancelled.
  TRuleFileMenu(QMenuBar& Bar, QStatusBar& StatusLine, TTransformRun& Run,
                std::function<QString()> ChooseOwnFile, QObject* Parent = nullptr);

  // Empty for the rule file beside the program.
  void SetRuleFile(const QString& FileName);
  QString RuleFile() const;

  // The rule file beside the program as the user finds it: for an installed program the user's
  // own copy.
  static QString RuleFileInUse();

private:
  TTransformRun& FRun;
  std::function<QString()> FChooseOwnFile;
  QLabel* FLabel;
};
