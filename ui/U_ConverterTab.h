#pragma once
// TConverterTab: the tab "Formumwandler". Its layout (U_ConverterTab.ui) holds the input E_Form,
// the goal E_Goal beside it and the grid StringGrid1 with its context menu; its TConverter owns
// the rows and does the work.
#include "ui/U_Converter.h"
#include "ui_U_ConverterTab.h"

#include <QWidget>

class TTransformRun;

class TConverterTab : public QWidget, public Ui::ConverterTab {
  Q_OBJECT

public:
  // Run is the window's one worker, shared with the solver.
  explicit TConverterTab(TTransformRun& Run, QWidget* Parent = nullptr);

  TConverter& Converter() { return *FConverter; }

private:
  TConverter* FConverter = nullptr;
};
