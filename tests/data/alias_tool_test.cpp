// brodex-alias run as a program: its exit codes (0 done, 1 failed, 2 wrong use) and what it says.
#include "SqliteFixture.h"
#include "data/FileName.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <sys/stat.h>

namespace data {
namespace {

// One run of the tool and what must come of it. Cases in an array run in order against the same
// config folder, so each case sees the aliases that earlier cases added or removed.
struct ToolCase {
  QStringList args;
  // Compared with QProcess::exitCode, which is only meaningful because Run first expects a normal
  // exit rather than a crash.
  int exitCode;
  const char* says;  // a piece of its output (stdout and stderr)
};

// Each test gets its own QTemporaryDir as the tool's config folder. Before any add, list already
// shows an alias named Sample, and test and remove can reach it.
class AliasToolTest : public ::testing::Test {
 protected:
  // The two CREATE TABLE statements are where the "2 tables" expected from test on a sqlite alias
  // comes from.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(testsupport::MakeSqliteFile(dir_.filePath("mine.sqlite"),
                                            "CREATE TABLE a(x); CREATE TABLE b(y);"));
  }

  // Starts the tool as its own process with BRODEX_CONFIG_DIR pointing at the temporary folder, so
  // its aliases.ini is written there. The rest of the environment is inherited.
  void Run(const ToolCase& c) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRODEX_CONFIG_DIR", dir_.path());
    tool.setProcessEnvironment(env);
    // Merged channels let one readAll gather usage errors and results alike, so the says check
    // does not depend on which channel the tool wrote to.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // Stdin comes from the null device, so any read of input sees end of file at once instead of
    // blocking until the 60-second wait runs out.
    tool.setStandardInputFile(QProcess::nullDevice());
    QStringList args = c.args;
    // replaceInStrings replaces inside each argument, so "$DIR/mine.sqlite" becomes the temporary
    // path plus "/mine.sqlite". It works on a copy, which leaves the const case untouched.
    args.replaceInStrings("$DIR", dir_.path());
    tool.start(BRODEX_ALIAS_TOOL, args);
    // ASSERT inside this void helper returns from Run only, not from the test, so a case that
    // times out is reported and the caller's loop goes on with the next case.
    ASSERT_TRUE(tool.waitForFinished(60000)) << args.join(' ').toStdString();
    const QString output = QString::fromLocal8Bit(tool.readAll());
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    // Both failure messages print the command line and the whole output, so a failing case shows
    // itself in the log.
    EXPECT_EQ(tool.exitCode(), c.exitCode) << args.join(' ').toStdString() << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains(c.says)) << args.join(' ').toStdString() << "\n" << output.toStdString();
  }

  // Removed with everything in it when the fixture is destroyed, which takes the alias file and
  // databases with it.
  QTemporaryDir dir_;
};

TEST_F(AliasToolTest, CommandsInTurn) {
  // Base options for a PostgreSQL alias, appended after "add" and a name. Later list checks show
  // what is filled in when an option is left out, such as sslmode=prefer.
  const QStringList pg = {"--driver", "postgresql", "--host", "db.example.org", "--port", "5432",
                          "--database", "sales", "--user", "alice"};
  // Wrong use (no command, unknown command or option, a bad value, a missing --path) ends with 2.
  // A refusal that depends on state (a duplicate name, a missing file, an unknown alias) ends with
  // 1. "mine" clashes with "Mine" added just before, so names compare without regard to case. The
  // two remove cases give removed and then unknown only in this order.
  const ToolCase cases[] = {
      {{}, 2, "Usage: brodex-alias"},
      {{"frobnicate"}, 2, "Usage: brodex-alias"},
      {{"list"}, 0, "Sample"},
      {{"add", "Mine", "--driver", "sqlite", "--path", "$DIR/mine.sqlite"}, 0, "added"},
      {{"add", "mine", "--driver", "sqlite", "--path", "$DIR/mine.sqlite"}, 1, "already exists"},
      {{"add", "Gone", "--driver", "sqlite", "--path", "$DIR/none.sqlite"}, 1, "does not exist"},
      {{"add", "Half", "--driver", "sqlite"}, 2, "missing option --path"},
      {{"add", "Odd", "--driver", "oracle", "--path", "x"}, 2, "--driver"},
      {QStringList{"add", "Sales"} + pg, 0, "added"},
      {QStringList{"add", "Secret"} + pg + QStringList{"--password", "hunter2"}, 2,
       "unknown option '--password'"},
      {QStringList{"add", "Bad port"} + QStringList{"--driver", "postgresql", "--host", "h",
                                                    "--port", "99999", "--database", "d",
                                                    "--user", "u"},
       2, "--port"},
      {QStringList{"add", "Tls"} + pg + QStringList{"--sslmode", "verify-full"}, 0, "added"},
      {QStringList{"add", "Odd TLS"} + pg + QStringList{"--sslmode", "sometimes"}, 2, "--sslmode"},
      {{"list"}, 0, "alice@db.example.org:5432/sales sslmode=prefer"},
      {{"list"}, 0, "sslmode=verify-full"},
      {{"test", "Mine"}, 0, "Mine: connected, 2 tables"},
      {{"test", "Nobody"}, 1, "Unknown alias 'Nobody'"},
      {{"remove", "Mine"}, 0, "removed"},
      {{"remove", "Mine"}, 1, "Unknown alias 'Mine'"},
      {{"test", "Sample"}, 0, "connected"},
      {{"remove", "Sample", "extra"}, 2, "Usage"},
      {{"add", "Slow", "--driver", "sqlite", "--path", "$DIR/mine.sqlite", "--statement-timeout",
        "soon"},
       2, "--statement-timeout"},
      {{"add", "Slow", "--driver", "sqlite", "--path", "$DIR/mine.sqlite", "--statement-timeout",
        "15"},
       0, "added"},
      {QStringList{"add", "Slow pg"} + pg + QStringList{"--statement-timeout", "90"}, 0, "added"},
      {{"list"}, 0, "mine.sqlite statement_timeout=15s"},
      {{"list"}, 0, "sslmode=prefer statement_timeout=90s"},
      {QStringList{"add", "Quick"} + pg + QStringList{"--connect-timeout", "0"}, 2,
       "--connect-timeout takes a number of seconds from 1 to 3600"},
      {{"add", "Quick", "--driver", "sqlite", "--path", "$DIR/mine.sqlite", "--connect-timeout",
        "3"},
       2, "--connect-timeout is not an option of sqlite"},
      {QStringList{"add", "Quick"} + pg + QStringList{"--connect-timeout", "3"}, 0, "added"},
      {{"list"}, 0, "sslmode=prefer connect_timeout=3s"},
  };
  // Each case runs in turn. A failed ASSERT in Run ends only that case.
  for (const ToolCase& c : cases) Run(c);
}

// A FIFO where the alias file belongs is refused at once, as a folder is: no hang.
TEST_F(AliasToolTest, AnAliasFileThatIsNoRegularFileIsRefused) {
  // encodeName gives the path as the file system's bytes, which is what mkfifo takes.
  const QByteArray fifo = QFile::encodeName(dir_.filePath("aliases.ini"));
  // Opening a FIFO for reading blocks until some writer opens it, and none ever does here. So only
  // a refusal can end the run within the wait.
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  Run({{"list"}, 1, "Cannot open file"});
}

// A sqlite alias whose file vanished after it was added fails its test with exit 1 and SQLite's
// own open error.
TEST_F(AliasToolTest, TestOfAnAliasWhoseFileIsGoneFails) {
  Run({{"add", "Moved", "--driver", "sqlite", "--path", "$DIR/mine.sqlite"}, 0, "added"});
  ASSERT_TRUE(QFile::remove(dir_.filePath("mine.sqlite")));
  Run({{"test", "Moved"}, 1, "unable to open database file"});
  // The failed test must not have made the file again.
  EXPECT_FALSE(QFile::exists(dir_.filePath("mine.sqlite")));
}

// --create makes a real, empty database only where no file is; without it a missing file
// stays an error, and a refused alias leaves no file behind.
TEST_F(AliasToolTest, CreateMakesANewEmptyDatabaseOnlyWhereNoFileIs) {
  // A name with non-ASCII letters, a space and both kinds of quote, so the path must pass through
  // arguments and the alias file unchanged.
  const QString fresh = QString::fromUtf8("Ünïcode 'new' \"db\".sqlite");
  // Ends with "--path", so the next element appended supplies the path.
  const QStringList sqlite = {"--driver", "sqlite", "--path"};
  // Order matters here. The first add fails because no file exists, the second creates it, and the
  // lower-case "new" then clashes with "New". The refused "new" and "Nowhere" adds are checked
  // below to have left nothing on disk.
  const ToolCase cases[] = {
      {QStringList{"add", "New"} + sqlite + QStringList{"$DIR/" + fresh}, 1, "does not exist"},
      {QStringList{"add", "New", "--create"} + sqlite + QStringList{"$DIR/" + fresh}, 0,
       "created"},
      {{"test", "New"}, 0, "New: connected, 0 tables"},
      // An existing file is used as it is, never emptied.
      {QStringList{"add", "Kept"} + sqlite + QStringList{"$DIR/mine.sqlite", "--create"}, 0,
       "added"},
      {{"test", "Kept"}, 0, "Kept: connected, 2 tables"},
      {QStringList{"add", "new"} + sqlite + QStringList{"$DIR/other.sqlite", "--create"}, 1,
       "already exists"},
      {QStringList{"add", "Nowhere"} + sqlite + QStringList{"$DIR/no/such/x.sqlite", "--create"},
       1, "Cannot create file"},
      {{"add", "Pg", "--create", "--driver", "postgresql", "--host", "h", "--port", "5432",
        "--database", "d", "--user", "u"},
       2, "--create is an option of sqlite only"},
  };
  for (const ToolCase& c : cases) Run(c);

  QFile created(dir_.filePath(fresh));
  ASSERT_TRUE(created.open(QIODevice::ReadOnly));
  // The 16-byte QByteArray constructor takes the literal's closing zero as well, so this checks
  // SQLite's full file header, which shows the created file is a real database.
  EXPECT_EQ(created.read(16), QByteArray("SQLite format 3", 16));
  EXPECT_FALSE(QFile::exists(dir_.filePath("other.sqlite")));
  // --create does not make missing parent folders.
  EXPECT_FALSE(QFile::exists(dir_.filePath("no")));
}

// MariaDB: one host and one port, TLS by MariaDB's own mode names, no option of the other
// server engine.
TEST_F(AliasToolTest, MariadbAliasesTakeOneServerAndItsSslMode) {
  // Base options for a MariaDB alias, with a single host and a single port.
  const QStringList mariadb = {"--driver", "mariadb", "--host", "db.example.org", "--port",
                               "3306", "--database", "shop", "--user", "bob"};
  // The first list case pins the whole line: name, driver in upper case, user@host:port/database
  // and the default ssl-mode=preferred, tab-separated and ending in a newline.
  const ToolCase cases[] = {
      {QStringList{"add", "Shop"} + mariadb, 0, "added"},
      {{"list"}, 0, "Shop\tMARIADB\tbob@db.example.org:3306/shop ssl-mode=preferred\n"},
      {QStringList{"add", "Strict"} + mariadb +
           QStringList{"--ssl-mode", "verify-full", "--sslrootcert", "ca.pem",
                       "--statement-timeout", "30", "--connect-timeout", "4"},
       0, "added"},
      {{"list"}, 0, "ssl-mode=verify-full sslrootcert=/"},
      {{"list"}, 0, "connect_timeout=4s statement_timeout=30s"},
      {QStringList{"add", "Unverified"} + mariadb + QStringList{"--ssl-mode", "verify-ca"}, 2,
       "--ssl-mode verify-ca needs --sslrootcert"},
      {QStringList{"add", "Odd"} + mariadb + QStringList{"--ssl-mode", "prefer"}, 2,
       "--ssl-mode takes one of disabled, preferred, required, verify-ca, verify-full"},
      {QStringList{"add", "Odd"} + mariadb + QStringList{"--sslmode", "require"}, 2,
       "--sslmode is not an option of mariadb"},
      {QStringList{"add", "Odd"} + mariadb + QStringList{"--target-session-attrs", "any"}, 2,
       "--target-session-attrs is not an option of mariadb"},
      {{"add", "Two", "--driver", "mariadb", "--host", "a,b", "--port", "3306", "--database",
        "d", "--user", "u"},
       2, "--host takes one host for mariadb"},
      {{"add", "Ports", "--driver", "mariadb", "--host", "a", "--port", "3306,3307",
        "--database", "d", "--user", "u"},
       2, "--port takes one number"},
      {{"add", "Pg", "--driver", "postgresql", "--host", "h", "--port", "5432", "--database", "d",
        "--user", "u", "--ssl-mode", "required"},
       2, "--ssl-mode is an option of mariadb"},
  };
  // QProcess children inherit this process's working folder when none is set on them. So the
  // relative ca.pem given to the tool resolves inside the temporary folder, and list shows it
  // starting with "/".
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  for (const ToolCase& c : cases) Run(c);
  // Restored only after the loop finishes. A failed ASSERT in Run returns from Run alone, so this
  // line is still reached.
  QDir::setCurrent(before);
}

// Hosts and ports are comma lists: one port serves every host, or there is one port per host. Two
// ports for three hosts, or an empty item, is refused with 2.
TEST_F(AliasToolTest, ClusterAliasesWithTheirTargetAndRootCertificate) {
  const QStringList pg = {"--driver", "postgresql", "--database", "orders", "--user", "alice"};
  const QStringList hosts = {"--host", "db-a.example.org,db-b.example.org,db-c.example.org"};
  const ToolCase cases[] = {
      {QStringList{"add", "Cluster"} + pg + hosts +
           QStringList{"--port", "5432,5433,5434", "--target-session-attrs", "read-write",
                       "--sslmode", "verify-full", "--sslrootcert", "ca/root.crt"},
       0, "added"},
      {QStringList{"add", "One port"} + pg + hosts +
           QStringList{"--port", "6432", "--target-session-attrs", "prefer-standby"},
       0, "added"},
      {QStringList{"add", "Two ports"} + pg + hosts + QStringList{"--port", "5432,5433"}, 2,
       "one port per host"},
      {QStringList{"add", "Bad list"} + pg + hosts + QStringList{"--port", "5432,,5434"}, 2,
       "--port"},
      {QStringList{"add", "Bad target"} + pg + hosts +
           QStringList{"--port", "5432", "--target-session-attrs", "fastest"},
       2, "--target-session-attrs takes one of"},
      {{"add", "Lite", "--driver", "sqlite", "--path", "$DIR/mine.sqlite", "--sslrootcert", "x"}, 2,
       "--sslrootcert is not an option of sqlite"},
      {{"list"}, 0,
       "alice@db-a.example.org,db-b.example.org,db-c.example.org:5432,5433,5434/orders "
       "sslmode=verify-full target_session_attrs=read-write sslrootcert=/"},
      {{"list"}, 0, ":6432/orders sslmode=prefer target_session_attrs=prefer-standby\n"},
  };
  // A relative root certificate is stored absolute, from the folder the tool ran in.
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  for (const ToolCase& c : cases) Run(c);
  QDir::setCurrent(before);
  // Reads the whole alias file as the tools left it. The lambda's QFile is closed when the lambda
  // returns.
  const QString registry = QString::fromUtf8([&] {
    QFile file(dir_.filePath("aliases.ini"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }());
  // The port list is stored as given, without spaces.
  EXPECT_TRUE(registry.contains("Port=5432,5433,5434\n")) << registry.toStdString();
  EXPECT_TRUE(registry.contains("TargetSessionAttrs=read-write\n")) << registry.toStdString();
  // The relative ca/root.crt is stored joined to the folder the tool ran in.
  EXPECT_TRUE(registry.contains("SSLRootCert=" + dir_.path() + "/ca/root.crt\n"))
      << registry.toStdString();
  // The refused add left no trace in the file.
  EXPECT_FALSE(registry.contains("Two ports")) << registry.toStdString();
}

}  // namespace
}  // namespace data

namespace data {
namespace {

// Runs the tool through the shell, so names reach it as raw bytes (QProcess would encode
// them as UTF-8). `$T` is the tool, `$D` the folder, `$N` the name "Caf" + byte E9.
QString RunInShell(const QString& dir, const QString& commands) {
  QProcess shell;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("BRODEX_CONFIG_DIR", dir);
  env.insert("T", BRODEX_ALIAS_TOOL);
  env.insert("D", dir);
  shell.setProcessEnvironment(env);
  shell.setProcessChannelMode(QProcess::MergedChannels);
  // The C++ literal "\\351" reaches the shell as \351, which printf turns into the single octal
  // byte. $N then holds a name that is not valid UTF-8.
  shell.start("/bin/sh", {"-c", "N=$(printf 'Caf\\351'); " + commands});
  EXPECT_TRUE(shell.waitForFinished(60000));
  // Appending "[exit N]" lets a caller check the last output line and the exit code with a single
  // endsWith.
  return QString::fromUtf8(shell.readAll()) + QString("[exit %1]").arg(shell.exitCode());
}

TEST(AliasToolBytes, FileAndAliasNamesThatAreNotUtf8AreKeptAsBytes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The database path as bytes. The E9 byte makes it invalid as UTF-8.
  const QByteArray file = QFile::encodeName(dir.path()) + "/Caf\xe9.sqlite";
  // FileNameFromBytes gives a QString that maps back to exactly these bytes, so the file is
  // created under the same byte name that the shell's "$D/$N.sqlite" names.
  ASSERT_TRUE(testsupport::MakeSqliteFile(FileNameFromBytes(file), "CREATE TABLE t(x)"));

  EXPECT_TRUE(RunInShell(dir.path(), R"("$T" add "$N" --driver sqlite --path "$D/$N.sqlite")")
                  .endsWith("added.\n[exit 0]"));
  QFile registry(dir.filePath("aliases.ini"));
  ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
  const QByteArray text = registry.readAll();
  // The section header holds the raw byte, not a UTF-8 re-encoding of it.
  EXPECT_TRUE(text.contains("\n[Caf\xe9]\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nPath=" + file + "\n")) << text.toStdString();
  EXPECT_FALSE(text.contains("\xef\xbf\xbd")) << "a replacement character was stored";
  // One table, and the output reads "1 table" in the singular.
  EXPECT_TRUE(RunInShell(dir.path(), R"("$T" test "$N")").endsWith("connected, 1 table\n[exit 0]"));
  EXPECT_TRUE(RunInShell(dir.path(), R"("$T" remove "$N")").endsWith("removed.\n[exit 0]"));
}

}  // namespace
}  // namespace data
