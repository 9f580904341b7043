#pragma once
// While a transformation runs, the converter's or a solve's: the converter's input is read-only,
// Escape asks the innermost run to stop, and the window is serviced now and then. A solve lets the
// window work meanwhile, so runs may nest; each puts back what it found, however it ends.
#include "U_EnterTerm.h"

#include <QShortcut>

class TForm1::TRunningTransform {
public:
  explicit TRunningTransform(TForm1& Form)
      : FForm(Form), FOuterRunning(Form.FTransformRunning),
        FOuterStopRequested(Form.FStopRequested), FOuterReadOnly(Form.E_Form->isReadOnly()) {
    FForm.FTransformRunning = true;
    FForm.FStopRequested = false;
    FForm.E_Form->setReadOnly(true);
    FForm.FStopShortcut->setEnabled(true);
    if (!FOuterRunning) {
      FForm.FServiceClock.start();
    }
  }
  ~TRunningTransform() {
    FForm.FStopShortcut->setEnabled(FOuterRunning);
    FForm.E_Form->setReadOnly(FOuterReadOnly);
    FForm.FTransformRunning = FOuterRunning;
    // A window closed during the inner run stops the outer one as well.
    FForm.FStopRequested = FOuterRunning && (FOuterStopRequested || !FForm.isVisible());
  }
  TRunningTransform(const TRunningTransform&) = delete;
  TRunningTransform& operator=(const TRunningTransform&) = delete;

private:
  TForm1& FForm;
  bool FOuterRunning;
  bool FOuterStopRequested;
  bool FOuterReadOnly;
};
