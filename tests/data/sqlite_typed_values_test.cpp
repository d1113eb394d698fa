// A query over SQLite keeps INTEGER and REAL values in binary; every field reads back as the
// text the engine itself gives for the same cell (sqlite3_column_text on the same file), in
// columns of every affinity and in expressions.
#include "SqliteFixture.h"

#include "data/TQuery.h"

#include <QByteArray>
#include <QList>
#include <sqlite3.h>

namespace data {
namespace {

using testing::SqliteFixture;

const char* kAwkward = R"sql(
CREATE TABLE numbers (i INTEGER, r REAL, n NUMERIC, any_kind, t TEXT);
INSERT INTO numbers VALUES (0, 0.1, 0.1, 0.1, 0.1);
INSERT INTO numbers VALUES (9007199254740993, 1e300, 1e300, 1e300, 1e300);
INSERT INTO numbers VALUES (-9223372036854775808, -0.0, -0.0, -0.0, -0.0);
INSERT INTO numbers VALUES (9223372036854775807, 1e-300, 1e-300, 1e-300, 1e-300);
INSERT INTO numbers VALUES (-1, 0.30000000000000004, 1e15, 1e16, 1e16);
INSERT INTO numbers VALUES (1e999, -1e999, 123456789012345678.0, 2.5, 'text');
INSERT INTO numbers VALUES (12.75, 3, 9007199254740993, 4.69259641471176e+151, NULL);
INSERT INTO numbers VALUES (NULL, 9.24838086968815e+303, '12', x'3132', 1);
)sql";

const char* kSelect = "SELECT i, r, n, any_kind, t, i * 2, r / 3, i + 0.5 FROM numbers";

// Every cell of kSelect as the engine's text; an empty optional for NULL.
QList<QList<QByteArray>> EngineTexts(const QString& path) {
  QList<QList<QByteArray>> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, kSelect, -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    QList<QByteArray> row;
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      row.append(text ? QByteArray(text, sqlite3_column_bytes(select, c)) : QByteArray());
    }
    rows.append(row);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

class SqliteTypedValues : public SqliteFixture {};

TEST_F(SqliteTypedValues, EveryCellReadsAsTheEnginesText) {
  TQuery query;
  query.DatabaseName = MakeDatabase("awkward", kAwkward);
  const QList<QList<QByteArray>> want = EngineTexts(FilePath("awkward.sqlite"));
  ASSERT_EQ(want.size(), 8);
  query.SQL.Add(kSelect);
  query.Open();
  for (int row = 0; row < want.size(); ++row) {
    ASSERT_FALSE(query.Eof());
    for (int column = 0; column < want[row].size(); ++column) {
      const TField* field = query.Fields(column);
      EXPECT_EQ(field->IsNull(), want[row][column].isNull()) << row << "," << column;
      EXPECT_EQ(field->AsString(), want[row][column]) << row << "," << column;
      EXPECT_EQ(field->AsBytes().toByteArray(), want[row][column]) << row << "," << column;
    }
    query.Next();
  }
  EXPECT_TRUE(query.Eof());
}

}  // namespace
}  // namespace data
