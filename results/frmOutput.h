// The results window: the open result set of qryMain in a read-only grid, the time the
// statement took, and the BLOB panel that shows the current field as text or as a hex dump.
#pragma once

#include "forms/TForm.h"

class QLabel;

class TfrmOutput : public forms::TForm {
  Q_OBJECT

 public:
  explicit TfrmOutput(QWidget* parent = nullptr);
  ~TfrmOutput() override;

  QLabel* labQueryTime;
  // The remaining controls, handlers and operations are declared with the results window.
};

extern TfrmOutput* frmOutput;
