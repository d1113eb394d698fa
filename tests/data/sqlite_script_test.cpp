// A SQLite script split into statements: what SQLite reads as one statement is one, the last is
// known before it runs, and positions stay right after text beyond ASCII.
#include "SqliteFixture.h"

#include "data/Exceptions.h"
#include "data/sqlite/SqliteScript.h"

#include <sqlite3.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace data {
namespace {

class SqliteScriptTest : public testing::SqliteFixture {
 protected:
  void SetUp() override {
    SqliteFixture::SetUp();
    ASSERT_TRUE(testsupport::MakeSqliteFile(FilePath("script.sqlite"), "CREATE TABLE t (a)"));
    db_ = std::make_shared<SqliteDatabase>(FilePath("script.sqlite"));
  }

  // Each statement's own text, trimmed, with "|last" after the one the script says is the last.
  QStringList Split(const QString& sql) {
    SqliteScript script(db_, sql.toUtf8());
    QStringList statements;
    while (std::unique_ptr<SqliteStatement> statement = script.Next())
      statements << QString::fromUtf8(sqlite3_sql(statement->Handle())).trimmed() +
                        (script.AtEnd() ? "|last" : "");
    return statements;
  }

  std::shared_ptr<SqliteDatabase> db_;
};

TEST_F(SqliteScriptTest, StatementsEndWhereSqliteEndsThem) {
  struct Case {
    QString sql;
    QStringList statements;
  };
  const Case cases[] = {
      {"", {}},
      {" ;; -- only a comment", {}},
      {"SELECT 1", {"SELECT 1|last"}},
      {"SELECT 'a;b'; -- c;\n /* ; */ ;;", {"SELECT 'a;b';|last"}},
      {"SELECT [a;b], `c;d`, \"e;f\" FROM (SELECT 1 AS [a;b], 2 AS `c;d`, 3 AS \"e;f\");SELECT 2",
       {"SELECT [a;b], `c;d`, \"e;f\" FROM (SELECT 1 AS [a;b], 2 AS `c;d`, 3 AS \"e;f\");",
        "SELECT 2|last"}},
      // Ten two-byte characters: the look-ahead must count them once each, or it would start
      // past the second statement and take the first for the last.
      {"SELECT 'éééééééééé'; SELECT 2", {"SELECT 'éééééééééé';", "SELECT 2|last"}},
      {"SELECT '😀;'; SELECT 'x' -- é\n;", {"SELECT '😀;';", "SELECT 'x' -- é\n;|last"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.sql), c.statements) << c.sql.toStdString();
}

TEST_F(SqliteScriptTest, ZeroByteIsRefusedBeforeTheFirstStatement) {
  EXPECT_THROW(SqliteScript(db_, QByteArray("SELECT 1;\0SELECT 2", 18)), EDatabaseError);
  EXPECT_THROW(SqliteScript(db_, QByteArray("\0", 1)), EDatabaseError);
}

}  // namespace
}  // namespace data
