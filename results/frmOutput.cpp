// The results window (placeholder until it lands).
#include "results/frmOutput.h"

#include <QLabel>

TfrmOutput* frmOutput = nullptr;

TfrmOutput::TfrmOutput(QWidget* parent) : forms::TForm(parent), labQueryTime(new QLabel(this)) {}
TfrmOutput::~TfrmOutput() = default;
