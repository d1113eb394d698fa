// Program entry: the application object, the fonts the layouts are drawn for, the window set
// and the event loop.
#include "app/Startup.h"
#include "forms/Application.h"
#include "forms/Fonts.h"
#include "forms/ProgramIcon.h"
#include "forms/TQApplication.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  forms::TQApplication app(argc, argv);
  forms::InstallFontSubstitutes();
  QApplication::setFont(forms::BaseFont());
  QApplication::setWindowIcon(forms::ProgramIcon());
  try {
    CreateWindowSet();
  } catch (const std::exception& failure) {
    // Without its windows the program cannot run: report and end.
    std::fprintf(stderr, "brodex-sql: %s\n", failure.what());
    forms::Application->HandleException(failure);
    return 1;
  }
  const int exitCode = RunApplication();
  DestroyWindowSet();
  return exitCode;
}
