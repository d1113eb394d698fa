// The program's command line: how arguments are read, what the built program does with
// --help, --version, wrong use and a missing display (run as a child process, with no
// window), and the alias and file requests carried out on the shown main window.
#include "ShellFixture.h"

#include "app/CommandLine.h"
#include "forms/Application.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

TEST(CommandLineParse, ReadsOptionsFileAndWrongUse) {
  struct Case {
    QStringList args;
    bool help, version;
    const char* alias;
    const char* file;
    const char* error;  // a piece of the error, "" for none
  } cases[] = {
      {{}, false, false, "", "", ""},
      {{"--help"}, true, false, "", "", ""},
      {{"-h"}, true, false, "", "", ""},
      {{"--version"}, false, true, "", "", ""},
      {{"--alias", "Sample"}, false, false, "Sample", "", ""},
      {{"--alias=My Shop"}, false, false, "My Shop", "", ""},
      {{"q.sql", "--alias", "Sample"}, false, false, "Sample", "q.sql", ""},
      {{"--", "--odd name.sql"}, false, false, "", "--odd name.sql", ""},
      {{"-"}, false, false, "", "-", ""},
      {{"--alias"}, false, false, "", "", "needs an alias name"},
      {{"--alias="}, false, false, "", "", "needs an alias name"},
      {{"a.sql", "b.sql"}, false, false, "", "a.sql", "only one SQL file"},
      {{"--frobnicate"}, false, false, "", "", "unknown option '--frobnicate'"},
      {{"--alias", "-x"}, false, false, "-x", "", ""},  // the word after --alias is its value
      // Each option has the one spelling the usage shows; an unknown one is told as given.
      {{"-alias", "Sample"}, false, false, "", "", "unknown option '-alias'"},
      {{"-help"}, false, false, "", "", "unknown option '-help'"},
      {{"-hv"}, false, false, "", "", "unknown option '-hv'"},
      {{"--version=3"}, false, false, "", "", "unknown option '--version=3'"},
      {{"--platform", "xcb"}, false, false, "", "", "unknown option '--platform'"},
      {{"-platform"}, false, false, "", "", "unknown option '-platform'"},
      // The first fault in the order given is the one told.
      {{"a.sql", "b.sql", "--frobnicate"}, false, false, "", "a.sql", "only one SQL file"},
      {{"--frobnicate", "a.sql", "b.sql"}, false, false, "", "", "unknown option '--frobnicate'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = CommandLine::Parse(c.args);
    const std::string args = c.args.join(' ').toStdString();
    EXPECT_EQ(line.Help, c.help) << args;
    EXPECT_EQ(line.Version, c.version) << args;
    EXPECT_EQ(line.Alias, QString::fromUtf8(c.alias)) << args;
    EXPECT_EQ(line.SqlFile, QString::fromUtf8(c.file)) << args;
    EXPECT_EQ(line.Error.isEmpty(), *c.error == '\0') << args;
    EXPECT_TRUE(line.Error.contains(QString::fromUtf8(c.error))) << args;
  }
  EXPECT_EQ(CommandLine::Parse({"-platform", "offscreen"}).Platform, "offscreen");
}

TEST(CommandLineParse, DesktopSessionNeedsTheDisplayOfThePlatformChosen) {
  struct Case {
    const char* platform;
    const char* display;
    const char* wayland;
    bool available;
  } cases[] = {
      {"", "", "", false},         {"", ":0", "", true},
      {"", "", "wayland-0", true}, {"xcb", "", "wayland-0", false},
      {"xcb", ":1", "", true},     {"wayland", ":0", "", false},
      {"wayland-egl", "", "w", true}, {"wayland;xcb", ":0", "", true},
      {"offscreen", "", "", true}, {"minimal", "", "", true},
      {"xcb:dpi=96", ":0", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesktopSessionAvailable(c.platform, c.display, c.wayland), c.available)
        << c.platform << " / " << c.display << " / " << c.wayland;
}

// The built program, with the display variables the case names and nothing else of them.
struct ProgramRun {
  int exitCode = -1;
  QString out, err;
};

ProgramRun RunProgram(const QStringList& args, const QHash<QString, QString>& display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  for (auto it = display.begin(); it != display.end(); ++it) env.insert(it.key(), it.value());
  QTemporaryDir config;
  env.insert("BRODEX_CONFIG_DIR", config.path());
  QProcess program;
  program.setProcessEnvironment(env);
  program.setStandardInputFile(QProcess::nullDevice());
  program.start(BRODEX_SQL_PROGRAM, args);
  ProgramRun run;
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished();
    return run;
  }
  run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
  run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(program.readAllStandardError());
  return run;
}

TEST(CommandLineProgram, AnswersWithoutAWindowAndEndsWithoutADisplay) {
  struct Case {
    QStringList args;
    QHash<QString, QString> display;
    int exitCode;
    const char* out;  // a piece of standard output ("" for empty output)
    const char* err;  // a piece of standard error ("" for empty output)
  } cases[] = {
      {{"--help"}, {}, 0, "Usage: brodex-sql [--alias NAME] [--worksheet] [FILE]", ""},
      {{"--version"}, {}, 0, "brodex-sql 1.10", ""},
      {{"--help"}, {{"DISPLAY", ":99"}}, 0, "--alias NAME", ""},
      {{}, {}, 1, "", "brodex-sql: a desktop session is needed"},
      {{"--alias", "Sample"}, {{"QT_QPA_PLATFORM", "xcb"}}, 1, "", "a desktop session is needed"},
      {{"--bogus"}, {}, 2, "", "unknown option '--bogus'"},
      {{"one.sql", "two.sql"}, {}, 2, "", "only one SQL file"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.args, c.display);
    const std::string args = c.args.join(' ').toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << args << "\n" << run.err.toStdString();
    EXPECT_TRUE(*c.out ? run.out.contains(c.out) : run.out.isEmpty()) << args << run.out.toStdString();
    EXPECT_TRUE(*c.err ? run.err.contains(c.err) : run.err.isEmpty()) << args << run.err.toStdString();
  }
  // The missing display is told in one line, not Qt's abort with its plugin list.
  const ProgramRun headless = RunProgram({}, {});
  EXPECT_EQ(headless.err.count('\n'), 1) << headless.err.toStdString();
}

class CommandLineStart : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    forms::Application->Title = "Brodex SQL query tool";
    StartProgram();
  }

  QString WriteSqlFile(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
};

TEST_F(CommandLineStart, AliasConnectsAndFileLandsInTheResultSetBox) {
  CommandLine line;
  line.Alias = "EMPTY";  // alias names are matched as the engine matches them
  line.SqlFile = WriteSqlFile(QString::fromUtf8("ünï 'q'.sql"), "select 1\r\nfrom t\r\n");
  RunCommandLineRequests(line);
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_TRUE(Connected());
  EXPECT_EQ(forms::SelectedListItem(frmMain->lstAliases), "empty");
  EXPECT_EQ(frmMain->windowTitle(), "Brodex BDE SQL Vintor Thing - empty");
  EXPECT_EQ(frmMain->memResultSQL->toPlainText(), "select 1\nfrom t\n");
  // The load dialog offers the file next time, as after loading it through the menu.
  EXPECT_EQ(frmMain->dlgLoad.FileName, line.SqlFile);
}

TEST_F(CommandLineStart, FailuresShowInTheirUsualBoxesAndTheProgramGoesOn) {
  struct Case {
    const char* alias;
    const char* file;
    const char* caption;
    const char* text;  // a piece of the box's text
  } cases[] = {
      {"Nobody", "", "Brodex SQL query tool", "Unknown alias 'Nobody'"},
      {"Broken", "", "Error", "Error connecting to database.\rError: "},
      {"", "no such.sql", "Brodex SQL query tool", "Cannot open file "},
  };
  for (const Case& c : cases) {
    dialogs.Boxes.clear();
    CommandLine line;
    line.Alias = c.alias;
    if (*c.file) line.SqlFile = dir.filePath(c.file);
    RunCommandLineRequests(line);
    ASSERT_EQ(dialogs.Boxes.size(), 1) << c.alias << c.file;
    EXPECT_EQ(dialogs.Boxes[0].Caption, c.caption);
    EXPECT_TRUE(dialogs.Boxes[0].Text.contains(c.text)) << dialogs.Boxes[0].Text.toStdString();
    ExpectDisconnected();
  }
}

}  // namespace
