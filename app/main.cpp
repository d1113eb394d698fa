// Program entry: the command line (read before any display is needed), the application
// object, the fonts the layouts are drawn for, the window set and the event loop.
#include "app/CommandLine.h"
#include "app/EndOnSignal.h"
#include "app/Startup.h"
#include "data/drivers/RegisterDrivers.h"
#include "forms/Application.h"
#include "forms/Fonts.h"
#include "forms/ProgramIcon.h"
#include "forms/TQApplication.h"

#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

enum ExitCode { kOk = 0, kFailure = 1, kWrongUse = 2 };

QStringList ArgumentsWithoutProgram(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = CommandLine::Parse(ArgumentsWithoutProgram(argc, argv));
  if (!line.Error.isEmpty()) {
    Print(stderr, QStringLiteral("brodex-sql: %1\n\n").arg(line.Error) + UsageText());
    return kWrongUse;
  }
  if (line.Help || line.Version) {
    Print(stdout, line.Help ? UsageText() : VersionText());
    return kOk;
  }
  // Qt aborts when its platform cannot connect to a display; say what is missing instead.
  if (!DesktopSessionAvailable(line)) {
    Print(stderr, QStringLiteral("brodex-sql: a desktop session is needed (no display found; "
                                 "DISPLAY and WAYLAND_DISPLAY are not set)\n"));
    return kFailure;
  }

  data::RegisterDrivers();
  forms::TQApplication app(argc, argv);
  EndProgramOnSignals();
  forms::InstallFontSubstitutes();
  QApplication::setFont(forms::BaseFont());
  QApplication::setWindowIcon(forms::ProgramIcon());
  // Lets the desktop match the windows with the installed entry (and so its icon and name).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.brodex.BrodexSQL"));
  try {
    CreateWindowSet();
  } catch (const std::exception& failure) {
    // Without its windows the program cannot run: report and end.
    std::fprintf(stderr, "brodex-sql: %s\n", failure.what());
    forms::Application->HandleException(failure);
    return kFailure;
  }
  const int exitCode = RunApplication([&line] { RunCommandLineRequests(line); });
  DestroyWindowSet();
  return exitCode;
}
