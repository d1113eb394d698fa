// Reading the command line by hand rather than with QCommandLineParser, which would change
// what the program accepts: in the mode Qt's own "-platform NAME" needs, it takes every option
// name with one dash or two, so "-alias NAME", "-help" or "--platform NAME" would work where
// they are usage errors here; in its other mode it reads "-hv" as two options and "-platform"
// as eight. It also names an unknown option without its dashes or its "=value", and reports it
// before a second file given earlier. The rules here are few: options until "--", one file,
// and the first fault in the order given is the one told.
#include "app/CommandLine.h"

#include <QtGlobal>

namespace {

// The project's version, given by the build.
const char* const kProgramVersion = BRODEX_VERSION;

// "--alias=NAME" or "--alias NAME"; advances `i` past the value it takes.
bool TakeAlias(const QStringList& arguments, qsizetype& i, CommandLine& line) {
  const QString& argument = arguments[i];
  if (argument.startsWith(QStringLiteral("--alias="))) {
    line.Alias = argument.mid(8);
  } else if (argument == QStringLiteral("--alias")) {
    if (i + 1 >= arguments.size()) {
      line.Error = QStringLiteral("option '--alias' needs an alias name");
      return true;
    }
    line.Alias = arguments[++i];
  } else {
    return false;
  }
  if (line.Alias.isEmpty()) line.Error = QStringLiteral("option '--alias' needs an alias name");
  return true;
}

void TakeFile(const QString& argument, CommandLine& line) {
  if (!line.SqlFile.isEmpty()) {
    line.Error = QStringLiteral("only one SQL file can be loaded");
    return;
  }
  line.SqlFile = argument;
}

// A platform needs the display variable named for it; one that draws nowhere needs none.
bool PlatformCanShow(const QString& platform, const QString& display,
                     const QString& waylandDisplay) {
  const QString name = platform.section(u':', 0, 0).trimmed();
  if (name == QStringLiteral("xcb")) return !display.isEmpty();
  if (name.startsWith(QStringLiteral("wayland"))) return !waylandDisplay.isEmpty();
  return !name.isEmpty();
}

}  // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < arguments.size() && line.Error.isEmpty(); ++i) {
    const QString& argument = arguments[i];
    if (optionsEnded || !argument.startsWith(u'-') || argument == QStringLiteral("-")) {
      TakeFile(argument, line);
    } else if (argument == QStringLiteral("--")) {
      optionsEnded = true;
    } else if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
      line.Help = true;
    } else if (argument == QStringLiteral("--version") || argument == QStringLiteral("-v")) {
      line.Version = true;
    } else if (argument == QStringLiteral("--worksheet")) {
      line.Worksheet = true;
    } else if (argument == QStringLiteral("-platform") && i + 1 < arguments.size()) {
      line.Platform = arguments[++i];  // left in argv for QApplication to act on
    } else if (!TakeAlias(arguments, i, line)) {
      line.Error = QStringLiteral("unknown option '%1'").arg(argument);
    }
  }
  return line;
}

QString UsageText() {
  return QStringLiteral(
      "Usage: brodex-sql [--alias NAME] [--worksheet] [FILE]\n"
      "Runs SQL statements against the databases of the alias list and shows their results.\n"
      "\n"
      "  --alias NAME   select the alias NAME and connect to it\n"
      "  --worksheet    open a worksheet (on the alias of --alias, once connected)\n"
      "  FILE           load the SQL text file FILE into the result-set statement box\n"
      "                 (with --worksheet: into the worksheet)\n"
      "  -h, --help     print this help and end\n"
      "  -v, --version  print the version and end\n"
      "\n"
      "The alias list is edited with brodex-alias. The program needs a desktop session.\n");
}

QString VersionText() {
  return QStringLiteral("brodex-sql %1 (Qt %2)\n").arg(QLatin1String(kProgramVersion),
                                                      QLatin1String(qVersion()));
}

bool DesktopSessionAvailable(const QString& platform, const QString& display,
                             const QString& waylandDisplay) {
  if (platform.trimmed().isEmpty()) return !display.isEmpty() || !waylandDisplay.isEmpty();
  // "wayland;xcb": Qt tries each in turn, so one that can show is enough.
  for (const QString& choice : platform.split(u';', Qt::SkipEmptyParts)) {
    if (PlatformCanShow(choice, display, waylandDisplay)) return true;
  }
  return false;
}

bool DesktopSessionAvailable(const CommandLine& line) {
  const QString platform =
      line.Platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : line.Platform;
  return DesktopSessionAvailable(platform,
                                 qEnvironmentVariable("DISPLAY"),
                                 qEnvironmentVariable("WAYLAND_DISPLAY"));
}
