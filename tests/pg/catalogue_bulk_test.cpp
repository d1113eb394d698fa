// The read of every table at once (for the report over the whole database) against the
// one-table read: for each listed table both give the same structure, on both engines, with
// names that break quoting and length limits, partial and expression indexes, and the
// tables a bulk read groups wrongly most easily (no columns, no indexes, equal index names).
#include "EngineFixture.h"

#include "data/StructureStream.h"

#include <QSet>
#include <QTextStream>
#include <algorithm>

using namespace data;
using pgtest::Engine;
using pgtest::EngineTest;

namespace {

QString Describe(const TableStructure& structure) {
  QString text;
  QTextStream out(&text);
  for (const FieldDef& f : structure.Fields)
    out << "field " << f.Name << ' ' << int(f.DataType) << ' ' << f.Size << ' ' << f.Required
        << '\n';
  for (const IndexDef& i : structure.Indexes)
    out << "index " << i.Name << ' ' << i.Options.toInt() << " [" << i.Fields << "] ["
        << i.Expression << "] [" << i.Condition << "]\n";
  out << "key " << structure.DefaultIndexKey.join(';') << '\n';
  return text;
}

// 63 bytes of multi-byte text: the longest name PostgreSQL keeps whole.
QString LongName(const QString& start, const QString& fill) {
  QString name = start;
  while ((name + fill).toUtf8().size() <= 63) name += fill;
  return name;
}

QByteArray Quoted(QString name) { return ('"' + name.replace('"', "\"\"") + '"').toUtf8(); }

constexpr char kSqliteSchema[] =
    "CREATE TABLE \"it's \"\"q\"\".v1\" (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(40));"
    "CREATE TABLE pair (a INT, b TEXT COLLATE NOCASE, c DATE NOT NULL, PRIMARY KEY (a, b));"
    "CREATE UNIQUE INDEX pair_c ON pair (c DESC) WHERE c > '2024-01-01' AND b <> 'x; WHERE y';"
    "CREATE INDEX pair_expr ON pair (lower(b), a + 1);"
    "CREATE TABLE no_index (v BLOB);"
    "CREATE TABLE lean (k TEXT PRIMARY KEY, v INT) WITHOUT ROWID;"
    "CREATE INDEX lean_v ON lean (v) WHERE v IS NOT NULL;"
    "CREATE VIEW seen AS SELECT a, c FROM pair;";

// MariaDB: names of its longest (64 characters) and with both quotes, a primary key with an
// auto-increment, a unique DESC key on a prefix, keys of the same name on two tables, the
// types with no kin on the other engines.
QByteArray MariadbSchema() {
  QString longName = QString::fromUtf8("größe_");
  // (MariaDB names a table's files after it, five bytes for each letter beyond ASCII: a
  // file name has room for a few such letters in a name of 64)
  while (longName.size() < 64) longName += QLatin1Char('x');
  return ("CREATE TABLE `it's \"q\"``.v1` (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40));"
          "CREATE TABLE pair (a INT, b VARCHAR(30) COLLATE utf8mb4_general_ci, c DATE NOT NULL,"
          "  PRIMARY KEY (a, b));"
          "CREATE UNIQUE INDEX pair_c ON pair (c DESC, b(10));"
          "CREATE TABLE no_index (v BLOB, e ENUM('x', 'yy'), s SET('a', 'b'), j JSON,"
          "  bits BIT(12), g GEOMETRY);"
          "CREATE TABLE `" + longName + "` (k VARCHAR(64) PRIMARY KEY, v BIGINT UNSIGNED);"
          "CREATE INDEX same_name ON `" + longName + "` (v); CREATE INDEX same_name ON pair (c);"
          "CREATE VIEW seen AS SELECT a, c FROM pair")
      .toUtf8();
}

TEST_P(EngineTest, ReadingEveryTableAtOnceGivesEachTablesOwnStructure) {
  if (IsMariadb()) {
    connection_->Execute(MariadbSchema());
  } else if (IsPostgres()) {
    const QString schema = LongName("warehouse_partitions_", "x");
    const QString table = LongName(QString::fromUtf8("größe_"), QString::fromUtf8("€"));
    const QByteArray longTable = Quoted(schema) + '.' + Quoted(table);
    connection_->Execute(
        "CREATE SCHEMA " + Quoted(schema) + "; CREATE SCHEMA sales;"
        "CREATE DOMAIN code AS varchar(8) NOT NULL;"
        "CREATE TABLE " + longTable + " (id serial PRIMARY KEY, c code,"
        "  at timestamptz, note text COLLATE \"C\");"
        "CREATE INDEX part_note ON " + longTable + " (note DESC, at)"
        "  WHERE note <> 'it''s; WHERE' AND at > '2024-01-01';"
        "CREATE INDEX expr_both ON " + longTable + " (lower(note), (id + 1));"
        "CREATE TABLE sales.orders (id bigint GENERATED ALWAYS AS IDENTITY, total numeric(8,2),"
        "  region text NOT NULL, PRIMARY KEY (region, id)) PARTITION BY LIST (region);"
        "CREATE TABLE sales.orders_north PARTITION OF sales.orders FOR VALUES IN ('north');"
        "CREATE TABLE sales.dup (theirs int); CREATE TABLE public.dup (mine int UNIQUE);"
        "CREATE TABLE public.\"sales.dup\" (dotted int);"
        "CREATE TABLE nothing (); CREATE VIEW seen AS SELECT 1 AS one;"
        "CREATE MATERIALIZED VIEW kept AS SELECT 2 AS two;"
        "CREATE INDEX same_name ON sales.dup (theirs); CREATE INDEX same_name ON public.dup (mine)");
  } else {
    connection_->Execute(kSqliteSchema);
  }

  const QStringList names = connection_->TableNames();
  const TableStructures all = connection_->ReadAllStructures();
  // A visible table named "sales.dup" and table dup of schema sales list alike; the name
  // opens the visible one, in the bulk read too.
  EXPECT_EQ(all.size(), QSet<QString>(names.begin(), names.end()).size());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(all.contains(name));
    EXPECT_EQ(Describe(all.value(name)), Describe(connection_->ReadStructure(name)));
  }
  // The cases are really there: a long listed name, a partial condition, an owned sequence
  // (MariaDB: a key on a prefix).
  if (!IsSqlite()) {
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const QString& n) { return n.toUtf8().size() > 63; }));
  }
  const QString partial = IsPostgres() ? names.filter("größe").value(0) : "pair";
  EXPECT_TRUE(Describe(all.value(partial)).contains(IsMariadb() ? "b(10)" : "WHERE"))
      << Describe(all.value(partial)).toStdString();
}

// The walk of the report over every table: asked in list order, the stream gives each table
// what the one-table read gives, across slices; a name it does not hold comes back empty with
// the connection free for the caller's own read, also when a slice was still on its way.
TEST_P(EngineTest, StreamedStructuresMatchTheOneTableReadsAcrossSlices) {
  QByteArray schema;
  for (int i = 0; i < 60; ++i) {
    const QByteArray n = QByteArray::number(i);
    schema += "CREATE TABLE t" + n + " (id INT PRIMARY KEY, v" + n + " VARCHAR(" +
              QByteArray::number(i + 1) + ") NOT NULL, w INT);CREATE INDEX t" + n + "_vw ON t" +
              n + " (v" + n + ", w)" + (IsMariadb() ? "" : " WHERE id > " + n) + ";";
  }
  connection_->Execute(schema);
  const QStringList names = connection_->TableNames();
  ASSERT_GE(names.size(), 60);
  {
    std::unique_ptr<StructureStream> stream = connection_->StreamStructures(names);
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      const TableStructure* streamed = stream->Find(name);
      ASSERT_NE(streamed, nullptr);
      EXPECT_TRUE(stream->Holds(name));
      EXPECT_EQ(Describe(*streamed), Describe(connection_->ReadStructure(name)));
    }
    EXPECT_EQ(stream->Find("no_such_table"), nullptr);
  }
  // Left after its first table, with the next slice on its way.
  std::unique_ptr<StructureStream> stream = connection_->StreamStructures(names);
  ASSERT_NE(stream->Find(names.first()), nullptr);
  if (IsPostgres()) {
    EXPECT_FALSE(stream->Holds(names.last()));
  }
  EXPECT_EQ(connection_->Execute("CREATE TABLE after_stream (x INT)"), 0);
  stream.reset();
  EXPECT_EQ(Describe(connection_->ReadStructure("t59")).count("field "), 3);
  EXPECT_TRUE(connection_->TableNames().contains("after_stream"));
  // Inside the user's transaction the structures are read there, all at once: the stream sees
  // the transaction's own table and keeps nothing of the link from the user's next statement.
  // (MariaDB commits a CREATE TABLE at once: its transaction holds a row instead.)
  if (IsMariadb()) {
    connection_->Execute("BEGIN; INSERT INTO after_stream VALUES (1)");
    EXPECT_TRUE(connection_->StreamStructures({"after_stream"})->Holds("after_stream"));
    connection_->Execute("ROLLBACK");
    EXPECT_EQ(connection_->Execute("DELETE FROM after_stream"), 0);
    return;
  }
  connection_->Execute("BEGIN; CREATE TABLE in_transaction (x INT)");
  EXPECT_TRUE(connection_->StreamStructures({"in_transaction"})->Holds("in_transaction"));
  connection_->Execute("ROLLBACK");
  EXPECT_FALSE(connection_->TableNames().contains("in_transaction"));
}

}  // namespace
