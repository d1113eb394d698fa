// The alias registry file: first use, permissions, atomic edits, and a broken line that is
// reported and never costs the other aliases.
#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/SampleDatabase.h"
#include "data/Session.h"
#include "support/MessageThrown.h"
#include "userfiles/UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace data {
namespace {

// Each test gets its own temporary folder and points the default session's registry at
// config/aliases.ini inside it; the config folder does not exist yet, so the first access also has
// to make it.
class AliasRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("config/aliases.ini");
    Session::Default().SetRegistryPath(path_);
  }
  // Resetting to an empty path keeps later tests away from this test's temporary folder, which is
  // deleted with the fixture.
  void TearDown() override { Session::Default().SetRegistryPath(QString()); }

  AliasRegistry& Registry() { return Session::Default().Aliases(); }

  // Returns only the permission bits, so a mode such as 0600 compares directly; a failed stat adds
  // a test failure and leaves the zeroed record, giving 0.
  static unsigned Mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
  }

  QByteArray Contents() {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // Writes the registry file's bytes directly, past the registry, so a test can plant text the
  // registry would never produce.
  void Write(const QByteArray& text) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QTemporaryDir dir_;
  QString path_;
};

TEST_F(AliasRegistryTest, FirstUseCreatesSampleAliasAndDatabase) {
  QStringList names;
  Session::Default().GetAliasNames(names);
  // On an empty folder the first call creates the registry with one Sample alias, and the sample
  // database file with it.
  EXPECT_EQ(names, QStringList({"Sample"}));
  // The new registry file is readable and writable by its owner only.
  EXPECT_EQ(Mode(path_), 0600u);
  // Find ignores case: "sample" finds "Sample" here, as "SALES" finds "Sales" below.
  const QString sample = Registry().Find("sample").Path;
  EXPECT_TRUE(QFileInfo::exists(sample));

  QStringList tables;
  Session::Default().GetTableNames("Sample", "*.*", true, false, tables);
  for (const char* table : {"All Types", "Attachments", "Audit Log", "Loan Items", "Loan Summary",
                            "Loans", "Members", "Tools"})
    EXPECT_TRUE(tables.contains(table)) << table;
  // SQLite's internal sqlite_sequence table is left out of the table list.
  EXPECT_FALSE(tables.contains("sqlite_sequence"));
}

TEST_F(AliasRegistryTest, AddAndRemoveKeepTheFilePrivate) {
  ::umask(0);
  Alias pg;
  pg.Name = "Sales";
  pg.Driver = "POSTGRESQL";
  pg.Host = "db.example.org";
  pg.Port = 6543;
  pg.Database = "sales";
  pg.User = "alice";
  Registry().Add(pg);
  ::umask(022);
  EXPECT_EQ(Mode(path_), 0600u);
  const Alias back = Registry().Find("SALES");
  EXPECT_EQ(back.Host, "db.example.org");
  EXPECT_EQ(back.Port, 6543);
  // SSLMode was left unset on the added alias, yet it reads back as "prefer".
  EXPECT_EQ(back.SSLMode, "prefer");
  // Adding a name that is already there throws, as does removing a name that is already gone.
  EXPECT_THROW(Registry().Add(pg), EDatabaseError);
  Registry().Remove("sales");
  EXPECT_EQ(Registry().Names(), QStringList({"Sample"}));
  EXPECT_THROW(Registry().Remove("sales"), EDatabaseError);
  // No Password key is written to the file for this alias.
  EXPECT_FALSE(Contents().contains("Password"));
}

TEST_F(AliasRegistryTest, RejectsNamesAndValuesThatWouldBreakTheFile) {
  // An empty name, brackets, a line break and a leading blank would each make or break a section
  // header, so each is refused.
  const char* badNames[] = {"", "a]b", "[x", "two\nlines", " padded"};
  for (const char* name : badNames) {
    Alias alias{name, "SQLITE", "/tmp/x.sqlite"};
    EXPECT_THROW(Registry().Add(alias), EDatabaseError) << name;
  }
  // A line break in a value could start a second [Sample] section; such a value is refused and
  // Sample stays the only alias.
  Alias injected{"Evil", "SQLITE", "/tmp/x.sqlite\n[Sample]\nPath=/tmp/other"};
  EXPECT_THROW(Registry().Add(injected), EDatabaseError);
  EXPECT_EQ(Registry().Names(), QStringList({"Sample"}));
}

TEST_F(AliasRegistryTest, BrokenLineIsNamedAndNothingIsLost) {
  Registry().Names();  // first use
  // The fifth line, "this line is broken", is neither a section header nor a key=value pair.
  const QByteArray text =
      "[One]\nDriver=SQLITE\nPath=/tmp/one.sqlite\n\n"
      "this line is broken\n"
      "[Two]\nDriver=SQLITE\nPath=/tmp/two.sqlite\n";
  Write(text);
  const QString message = testsupport::MessageThrownBy<EDatabaseError>([&] { Registry().Names(); });
  EXPECT_TRUE(message.contains("line 5")) << message.toStdString();
  EXPECT_TRUE(message.contains(path_)) << message.toStdString();
  // While the file cannot be read, adds and removes are refused instead of rewriting it, so One
  // and Two survive and the file stays byte for byte as written.
  Alias three{"Three", "SQLITE", "/tmp/three.sqlite"};
  EXPECT_THROW(Registry().Add(three), EDatabaseError);
  EXPECT_THROW(Registry().Remove("One"), EDatabaseError);
  EXPECT_EQ(Contents(), text);
}

// Two editors at once (two brodex-alias runs, each its own registry object and file
// descriptors): every add each of them made is in the file afterwards.
TEST_F(AliasRegistryTest, ConcurrentAddsLoseNothing) {
  // Creates the file first, so both threads edit an existing registry that already holds Sample.
  Registry().Names();  // first use
  constexpr int kPerEditor = 60;
  const auto addMany = [this](const QString& prefix) {
    // Each thread builds its own AliasRegistry on the same path, so nothing is shared in memory
    // and only coordination through the file itself can keep the adds apart.
    AliasRegistry registry(path_, dir_.filePath("sample.sqlite"));
    for (int i = 0; i < kPerEditor; ++i)
      registry.Add(Alias{QString("%1%2").arg(prefix).arg(i), "SQLITE", "/tmp/x.sqlite"});
  };
  std::thread first(addMany, "A"), second(addMany, "B");
  first.join();
  second.join();
  // Sample plus 60 adds from each of the two threads: 1 + 2 * 60 = 121 names.
  EXPECT_EQ(Registry().Names().size(), 1 + 2 * kPerEditor);
}

// Two first starts at once build the sample database in the same place: both succeed and
// the database is whole.
// Only a regular file is an alias file. Anything else at its path is refused as a folder is,
// at once: a FIFO nobody writes to would otherwise hold the open (and the program) for good.
TEST_F(AliasRegistryTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  struct Case {
    const char* title;
    std::function<bool(const QByteArray&)> make;
  };
  // A link to /dev/null leads to a character device, which is no regular file either.
  const Case cases[] = {
      {"folder", [](const QByteArray& at) { return ::mkdir(at.constData(), 0700) == 0; }},
      {"FIFO", [](const QByteArray& at) { return ::mkfifo(at.constData(), 0600) == 0; }},
      {"link to a device",
       [](const QByteArray& at) { return ::symlink("/dev/null", at.constData()) == 0; }},
  };
  // The registry's folder must exist so each obstacle can be made at the alias file's own path.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path_).absolutePath()));
  const QByteArray at = QFile::encodeName(path_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(c.make(at));
    // Names runs on another thread so that an open that blocks cannot hang the test itself; five
    // seconds is the limit.
    auto names = std::async(std::launch::async, [&] {
      return testsupport::MessageThrownBy<EFOpenError>([&] { Registry().Names(); });
    });
    if (names.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "reading the alias file waits for a writer";
      // Be the writer, so the reader gets its end of file and the test can go on.
      ::close(::open(at.constData(), O_WRONLY | O_NONBLOCK));
    }
    // All three kinds of obstacle give the same message as a missing file would.
    EXPECT_EQ(names.get(), "Cannot open file " + path_);
    // Removes the obstacle so the next case can make its own at the same path.
    ASSERT_EQ(::remove(at.constData()), 0);
  }
}

// The program's own data (kept boxes, history) and its window settings are the user's alone,
// whichever program makes the folder or the file first.
TEST_F(AliasRegistryTest, UserDataFolderIsMadePrivate) {
  const QString folder = UserDataFolder();
  // The user data folder is the folder holding the registry file, as this check and the deeper one
  // below show.
  EXPECT_EQ(folder, dir_.filePath("config"));
  const QString deeper = dir_.filePath("deeper/still/aliases.ini");
  // Points the registry two levels deeper, into folders that do not exist yet, so each folder made
  // on the way can be checked.
  Session::Default().SetRegistryPath(deeper);
  EXPECT_EQ(UserDataFolder(), dir_.filePath("deeper/still"));
  // Both new folders end at 0700, the outer one as well as the inner one.
  EXPECT_EQ(Mode(dir_.filePath("deeper/still")), 0700u);
  EXPECT_EQ(Mode(dir_.filePath("deeper")), 0700u);
}

TEST(SampleDatabaseBuild, TwoFirstStartsAtOnceBothSucceed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Four rounds, each in a fresh folder that neither thread has made yet, so both threads race to
  // make it as well as the database.
  for (int round = 0; round < 4; ++round) {
    const QString path = dir.filePath(QString("data%1/sample.sqlite").arg(round));
    QString failures;
    const auto build = [&] {
      try {
        BuildSampleDatabase(path);
      } catch (const Exception& e) {
        // Collects each failure rather than letting it leave the thread, so both threads always
        // run to the end and every message is reported.
        failures += e.Message + "\n";
      }
    };
    std::thread first(build), second(build);
    first.join();
    second.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.toStdString();
    sqlite3* db = nullptr;
    // Opens the result read-only with SQLite directly, apart from the program's own code, to check
    // that the file is a usable database.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM \"Members\"", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    // Only sample.sqlite is left in the folder: no temporary or partial file remains beside it.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList({"sample.sqlite"}));
  }
}

// A first start that cannot write its files says which file, leaves no half-made registry
// (the next start tries again) and builds nothing it could not register.
TEST(AliasRegistryFirstUse, FilesThatCannotBeWrittenAreNamedAndNothingIsHalfDone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A plain file in a place where a folder is needed, so making anything beneath it fails.
  const QString obstacle = dir.filePath("a file, not a folder");
  QFile blocker(obstacle);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A folder nobody may create files in: root may write anywhere but /proc.
  const bool root = ::geteuid() == 0;
  const QString readOnly = root ? QString("/proc/self") : dir.filePath("read-only");
  if (!root) {
    ASSERT_TRUE(QDir().mkdir(readOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
  }
  struct Case {
    const char* title;
    QString registry;
    QString sample;
    QString failedFile;
  };
  // failedFile is the file the message names; for the read-only folder that is aliases.ini.lock,
  // not aliases.ini itself.
  const Case cases[] = {
      {"registry folder cannot be made", obstacle + "/config/aliases.ini",
       dir.filePath("data1/sample.sqlite"), obstacle + "/config/aliases.ini"},
      {"registry folder is read-only", readOnly + "/aliases.ini", dir.filePath("data2/sample.sqlite"),
       readOnly + "/aliases.ini.lock"},
      {"sample folder cannot be made", dir.filePath("config3/aliases.ini"),
       obstacle + "/data/sample.sqlite", obstacle + "/data/sample.sqlite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Builds a registry on its own paths, apart from the default session, so each case starts from
    // nothing.
    AliasRegistry registry(c.registry, c.sample);
    EXPECT_EQ(testsupport::MessageThrownBy<EFCreateError>([&] { registry.Names(); }),
              "Cannot create file " + c.failedFile);
    // Neither file exists afterwards, whichever of the two could not be written.
    EXPECT_FALSE(QFileInfo::exists(c.registry));
    EXPECT_FALSE(QFileInfo::exists(c.sample));
  }
  // Once the way is clear, the next start makes both.
  ASSERT_TRUE(QFile::remove(obstacle));
  // The same paths as the third case; with the blocking file gone, both folders can be made.
  AliasRegistry registry(dir.filePath("config3/aliases.ini"), obstacle + "/data/sample.sqlite");
  EXPECT_EQ(registry.Names(), QStringList({"Sample"}));
  EXPECT_TRUE(QFileInfo::exists(obstacle + "/data/sample.sqlite"));
  // Gives the owner write access back so the temporary folder can be deleted.
  if (!root) ::chmod(QFile::encodeName(readOnly).constData(), 0755);
}

TEST(AliasRegistryParse, ReportsTheFirstLineItCannotRead) {
  struct Case {
    const char* text;
    int line;  // 0: reads fine
  };
  const Case cases[] = {
      {"; comment\n# comment\n\n[A]\nDriver=sqlite\nPath=/x=y\n", 0},
      {"Driver=SQLITE\n", 1},
      {"[A]\nDriver=ORACLE\n", 2},
      {"[A]\nDriver=POSTGRESQL\nPort=http\n", 3},
      {"[A]\nDriver=SQLITE\n[a]\nDriver=SQLITE\n", 3},
      {"[A\n", 1},
      {"[A]\n=value\n", 2},
      {"[A]\nPath=/x\n[B]\nDriver=SQLITE\n", 1},  // a section without a driver
      {"[A]\nDriver=SQLITE\n\n[B]\n", 4},
  };
  for (const Case& c : cases) {
    if (c.line == 0) {
      const QList<Alias> aliases = AliasRegistry::Parse(c.text, "f.ini");
      ASSERT_EQ(aliases.size(), 1);
      // Driver is read without regard to case, and only the first '=' splits a line, so the path
      // keeps its own '='.
      EXPECT_EQ(aliases[0].Path, "/x=y");
      continue;
    }
    const QString message =
        testsupport::MessageThrownBy<EDatabaseError>([&] { AliasRegistry::Parse(c.text, "f.ini"); });
    // Only the prefix is compared, so the wording after the line number may change.
    EXPECT_TRUE(message.startsWith(QString("Error in alias file f.ini, line %1:").arg(c.line)))
        << c.text << ": " << message.toStdString();
  }
}

TEST(AliasRegistryParse, ClusterKeysRoundTripAndBadPortListsAreNamed) {
  Alias cluster;
  cluster.Name = "Orders cluster";
  cluster.Driver = "POSTGRESQL";
  // Three hosts in one comma list, matched by the three ports in Ports.
  cluster.Host = "db-a.example.org,db-b.example.org,10.0.0.7";
  cluster.Port = 5432;
  cluster.Ports = "5432,5433,6432";
  cluster.Database = "orders";
  cluster.User = "alice";
  cluster.SSLMode = "verify-full";
  cluster.TargetSessionAttrs = "read-write";
  cluster.SSLRootCert = "/home/alice/.config/ca/root ca.crt";
  Alias plain = cluster;
  plain.Name = "Plain";
  plain.Host = "db.example.org";
  // A copy of the cluster alias with every cluster-only key cleared, to check that nothing empty
  // is written for it.
  plain.Ports.clear();
  plain.TargetSessionAttrs.clear();
  plain.SSLRootCert.clear();
  const QByteArray text = AliasRegistry::Format({cluster, plain});
  // When Ports is set, its list is written as the value of the Port key.
  EXPECT_TRUE(text.contains("Port=5432,5433,6432\nDatabase=orders\n"));
  // An alias without cluster keys is written as before: no empty new keys.
  EXPECT_TRUE(text.endsWith("[Plain]\nDriver=POSTGRESQL\nHost=db.example.org\nPort=5432\n"
                            "Database=orders\nUser=alice\nSSLMode=verify-full\n"))
      << text.toStdString();
  const QList<Alias> back = AliasRegistry::Parse(text, "f.ini");
  ASSERT_EQ(back.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const Alias& wanted = i == 0 ? cluster : plain;
    EXPECT_EQ(back[i].Host, wanted.Host);
    EXPECT_EQ(back[i].Port, wanted.Port);
    EXPECT_EQ(back[i].Ports, wanted.Ports);
    // PortText gives the list when there is one and the single port otherwise.
    EXPECT_EQ(back[i].PortText(), i == 0 ? "5432,5433,6432" : "5432");
    EXPECT_EQ(back[i].TargetSessionAttrs, wanted.TargetSessionAttrs);
    EXPECT_EQ(back[i].SSLRootCert, wanted.SSLRootCert);
  }
  // Each is refused: a trailing comma, an empty entry, a port of 70000, a zero port, and ';' as
  // the separator.
  for (const char* port : {"5432,", "5432,,5433", "5432,70000", "0,5432", "5432;5433"}) {
    EXPECT_THROW(AliasRegistry::Parse(QByteArray("[A]\nDriver=POSTGRESQL\nPort=") + port + "\n",
                                      "f.ini"),
                 EDatabaseError)
        << port;
  }
}

// One rule places the sample database: the user's own registry keeps it in the XDG data
// folder; a registry file anywhere else (BRODEX_CONFIG_DIR, a test's folder) keeps it beside
// itself, as an absolute path, since the alias file stores it for later runs.
TEST(AliasRegistryLocation, SampleDatabaseFollowsTheRegistryFile) {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  struct Case {
    QString registry;
    QString sample;
  };
  const Case cases[] = {
      {config + "/brodex-sql/aliases.ini", data + "/brodex-sql/sample.sqlite"},
      {"/srv/brodex/aliases.ini", "/srv/brodex/sample.sqlite"},
      {"relative/aliases.ini", QDir::currentPath() + "/relative/sample.sqlite"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AliasRegistry::SampleDatabaseFor(c.registry), c.sample) << c.registry.toStdString();

  // Saves the variable and puts it back afterwards, so the environment outside this test is
  // unchanged.
  const QByteArray saved = qgetenv("BRODEX_CONFIG_DIR");
  qputenv("BRODEX_CONFIG_DIR", "/srv/brodex");
  EXPECT_EQ(AliasRegistry::DefaultPath(), "/srv/brodex/aliases.ini");
  qunsetenv("BRODEX_CONFIG_DIR");
  EXPECT_EQ(AliasRegistry::DefaultPath(), config + "/brodex-sql/aliases.ini");
  // isNull tells an unset variable from one set to empty, so one that was unset stays unset.
  if (!saved.isNull()) qputenv("BRODEX_CONFIG_DIR", saved);
}

TEST(AliasRegistryParse, StatementTimeoutRoundTripsForBothDriversAndBadValuesAreNamed) {
  Alias lite{"Lite", "SQLITE", "/data/lite.sqlite"};
  lite.StatementTimeout = 30;
  Alias pg;
  pg.Name = "Pg";
  pg.Driver = "POSTGRESQL";
  pg.Host = "db.example.org";
  pg.Database = "d";
  pg.User = "u";
  // 86400 is accepted here while 86401 is refused below, so 86400 is the highest value read.
  pg.StatementTimeout = 86400;
  Alias none{"None", "SQLITE", "/data/none.sqlite"};
  const QByteArray text = AliasRegistry::Format({lite, pg, none});
  // Off is the default and is not written.
  EXPECT_TRUE(text.endsWith("[None]\nDriver=SQLITE\nPath=/data/none.sqlite\n")) << text.toStdString();
  const QList<Alias> back = AliasRegistry::Parse(text, "f.ini");
  ASSERT_EQ(back.size(), 3);
  EXPECT_EQ(back[0].StatementTimeout, 30);
  EXPECT_EQ(back[1].StatementTimeout, 86400);
  // 0 is off, the default, which Format leaves out and Parse gives back.
  EXPECT_EQ(back[2].StatementTimeout, 0);
  // Each value must throw: reaching ADD_FAILURE means it was accepted, and the message has to name
  // the statement time-out.
  for (const char* value : {"-1", "ten", "1.5", "86401", ""}) {
    try {
      AliasRegistry::Parse(QByteArray("[A]\nDriver=SQLITE\nStatementTimeout=") + value + "\n", "f.ini");
      ADD_FAILURE() << "accepted '" << value << "'";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message.contains("statement time-out")) << e.Message.toStdString();
    }
  }
}

TEST(AliasRegistryParse, ConnectTimeoutRoundTripsAndOnlyAChangedOneIsWritten) {
  Alias pg;
  pg.Name = "Pg";
  pg.Driver = "POSTGRESQL";
  pg.Host = "a,b";
  pg.Database = "d";
  pg.User = "u";
  Alias quick = pg;
  quick.Name = "Quick";
  quick.ConnectTimeout = 2;
  const QByteArray text = AliasRegistry::Format({pg, quick});
  // Only the second alias writes the key; the first keeps the default and writes nothing for it.
  EXPECT_EQ(text.count("ConnectTimeout="), 1) << text.toStdString();
  const QList<Alias> back = AliasRegistry::Parse(text, "f.ini");
  ASSERT_EQ(back.size(), 2);
  // An alias without the key reads back as 10.
  EXPECT_EQ(back[0].ConnectTimeout, 10);
  EXPECT_EQ(back[1].ConnectTimeout, 2);
  // Unlike the statement time-out, 0 is refused here, as is 3601.
  for (const char* value : {"0", "-3", "ten", "3601", ""}) {
    try {
      AliasRegistry::Parse(QByteArray("[A]\nDriver=POSTGRESQL\nConnectTimeout=") + value + "\n",
                           "f.ini");
      ADD_FAILURE() << "accepted '" << value << "'";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message.contains("connect time-out")) << e.Message.toStdString();
    }
  }
}

}  // namespace
}  // namespace data
