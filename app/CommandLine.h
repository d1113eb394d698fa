// The program's command line, read before any window or display exists: --help and --version
// print and end, --alias NAME connects at start, --worksheet opens a worksheet, and one FILE
// is loaded into the result-set statement box (into the worksheet with --worksheet). Also the check that a desktop session is there to show the windows in.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
  bool Help = false;
  bool Version = false;
  QString Alias;      // empty: no alias chosen
  QString SqlFile;    // empty: no file to load
  bool Worksheet = false;  // open a worksheet at start (the file, if any, loads into it)
  QString Platform;   // Qt's own "-platform NAME", passed on to Qt; empty when not given
  QString Error;      // non-empty: the arguments could not be understood; says why

  // `arguments` without the program name. Never throws.
  static CommandLine Parse(const QStringList& arguments);
};

// Printed for --help and, after an error, on standard error.
QString UsageText();
// "brodex-sql 1.10" and the Qt version it runs on.
QString VersionText();

// True when a window can be shown: the platform the user asked for through QT_QPA_PLATFORM
// needs no display (offscreen, minimal, ...), or the display it needs is named in the
// environment (DISPLAY for xcb, WAYLAND_DISPLAY for wayland). Qt would abort otherwise.
bool DesktopSessionAvailable(const QString& platform, const QString& display,
                             const QString& waylandDisplay);
// The same, for a platform chosen on the command line or else in this process's environment.
bool DesktopSessionAvailable(const CommandLine& line);
