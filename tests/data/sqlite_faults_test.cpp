// Files that are not what an alias promises: the engine's message, no crash, no hang, and
// nothing created or changed on disk.
#include "SqliteFixture.h"

#include "data/Exceptions.h"
#include "data/TQuery.h"
#include "support/MessageThrown.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace data {
namespace {

using testing::SqliteFixture;

class SqliteFaultTest : public SqliteFixture {
 protected:
  // Opens the alias's database and returns the failure's message ("" when it opened).
  QString ConnectFailure(const QString& alias) {
    const QString message =
        testsupport::MessageThrownBy<EDBEngineError>([&] { Session::Default().OpenDatabase(alias); });
    return message == testsupport::kNothingThrown ? QString() : message;
  }

  QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
};

TEST_F(SqliteFaultTest, MissingFileIsAnErrorAndNothingIsCreated) {
  const QString path = FilePath("absent.sqlite");
  EXPECT_EQ(ConnectFailure(AddAlias("absent", path)), "unable to open database file");
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(ConnectFailure(AddAlias("in missing folder", FilePath("no/such/dir/x.sqlite"))),
            "unable to open database file");
}

TEST_F(SqliteFaultTest, ForeignFileIsNotADatabaseAndStaysUnchanged) {
  const QString path = FilePath("notes.txt");
  const QByteArray text = QByteArray("Just some text, not a database.\n").repeated(200);
  WriteFile(path, text);
  EXPECT_EQ(ConnectFailure(AddAlias("notes", path)), "file is not a database");
  EXPECT_EQ(ReadFile(path), text);
}

TEST_F(SqliteFaultTest, NamesSqliteWouldReadSpeciallyAreOnlyFileNames) {
  const QString real = FilePath("real.sqlite");
  ASSERT_TRUE(testsupport::MakeSqliteFile(real, "CREATE TABLE t(a);"));
  // A URI with options, a throwaway in-memory or temporary database: none may open.
  const QString names[] = {"file:" + real + "?mode=ro", ":memory:", ""};
  int n = 0;
  for (const QString& name : names)
    EXPECT_EQ(ConnectFailure(AddAlias(QString("special %1").arg(n++), name)),
              "unable to open database file")
        << name.toStdString();
}

TEST_F(SqliteFaultTest, CorruptPagesRaiseTheEnginesMessage) {
  const QString path = FilePath("corrupt.sqlite");
  ASSERT_TRUE(testsupport::MakeSqliteFile(path, R"sql(
    PRAGMA page_size = 1024;
    CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);
    WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000)
    INSERT INTO t SELECT x, printf('%050d', x) FROM n;
  )sql"));
  QByteArray bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 40 * 1024);
  // Garbage over pages in the middle of the table's b-tree.
  for (qsizetype i = 20 * 1024; i < 40 * 1024; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
  WriteFile(path, bytes);

  TQuery query;
  query.DatabaseName = AddAlias("corrupt", path);
  query.SQL.Add("SELECT * FROM t");
  // The first rows lie in pages before the damage: opening reads them without a fault.
  ASSERT_NO_THROW(query.Open());
  const QString message = testsupport::MessageThrownBy<EDBEngineError>([&] { query.Last(); });
  EXPECT_TRUE(message.contains("malformed")) << message.toStdString();
  // Rows read before the damage stay readable.
  ASSERT_TRUE(query.Active());
  ASSERT_GT(query.FetchedCount(), 1);
  query.First();
  EXPECT_EQ(query.Fields(0)->AsString(), "1");
  query.Next();
  EXPECT_EQ(query.Fields(0)->AsString(), "2");
}

TEST_F(SqliteFaultTest, LockedDatabaseReportsLockedInsteadOfWaitingForever) {
  const QString path = FilePath("locked.sqlite");
  ASSERT_TRUE(testsupport::MakeSqliteFile(path, "CREATE TABLE t(a); INSERT INTO t VALUES (1);"));
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(ConnectFailure(AddAlias("locked", path)), "database is locked");
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(ConnectFailure("locked"), "");
}

}  // namespace
}  // namespace data
