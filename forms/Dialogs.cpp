// The replaceable dialog provider: the real Qt dialogs unless a test installed another.
#include "forms/Dialogs.h"

#include "forms/QtDialogs.h"

namespace forms {

namespace {
DialogProvider* installed = nullptr;
}

DialogProvider& Dialogs() {
  static QtDialogs real;
  return installed ? *installed : real;
}

void SetDialogs(DialogProvider* provider) { installed = provider; }

}  // namespace forms
