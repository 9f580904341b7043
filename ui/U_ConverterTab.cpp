#include "ui/U_ConverterTab.h"

#include "ui/U_Application.h"

// Everything on this tab is written larger than the rest of the window: 16 pixels where the
// window has 13.
TConverterTab::TConverterTab(TTransformRun& Run, QWidget* Parent) : QWidget(Parent) {
  setupUi(this);
  QFont converterFont = font();
  converterFont.setPixelSize(16);
  setFont(converterFont);
  FConverter = new TConverter(*E_Form, *StringGrid1, *TU_SG_Popup, Run, this);
  FConverter->AttachGoal(*E_Goal);
  connect(E_Form, &QLineEdit::textChanged, FConverter,
          [this] { ShowErrors([this] { FConverter->InputChanged(); }); });
  connect(Kopieren1, &QAction::triggered, FConverter,
          [this] { ShowErrors([this] { FConverter->CopyCurrentRow(); }); });
}
