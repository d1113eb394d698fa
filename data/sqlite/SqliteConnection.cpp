// Catalogue reads go through SQLite's pragma table functions with the table name bound as a
// parameter: two queries per table, whatever its number of columns and indexes, and a name
// full of quotes or semicolons is only ever a name.
#include "data/sqlite/SqliteConnection.h"

#include "data/CatalogueOrder.h"
#include "data/Exceptions.h"
#include "data/IndexSql.h"
#include "data/LongWork.h"
#include "data/sqlite/SqliteCursor.h"
#include "data/sqlite/SqliteDriver.h"
#include "data/sqlite/SqliteScript.h"
#include "data/sqlite/SqliteStatements.h"
#include "data/SqlTokenizer.h"
#include "data/TransactionStatements.h"

#include <algorithm>
#include <sqlite3.h>

namespace data {
namespace {

const QByteArray kTableNamesSql =
    "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') "
    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

// One row per column; the table's own CREATE text rides along for AUTOINCREMENT.
const QByteArray kColumnsSql =
    "SELECT c.name, c.type, c.\"notnull\", c.pk, "
    "(SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1) "
    "FROM pragma_table_xinfo(?1) AS c WHERE c.hidden <> 1 ORDER BY c.cid";

// One row per key column of every index, with the index's CREATE text.
const QByteArray kIndexesSql =
    "SELECT il.name, il.\"unique\", il.origin, il.partial, x.cid, x.name, x.\"desc\", x.coll, "
    "(SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = il.name) "
    "FROM pragma_index_list(?1) AS il JOIN pragma_index_xinfo(il.name) AS x "
    "WHERE x.key = 1 ORDER BY il.name, x.seqno";

// The same two without the CREATE texts, for a read of every table: sqlite_schema has no index
// by name, so looking a text up per table would scan it once a table. The texts come from one
// pass over it instead (kSchemaTextsSql).
const QByteArray kBulkColumnsSql =
    "SELECT c.name, c.type, c.\"notnull\", c.pk, NULL "
    "FROM pragma_table_xinfo(?1) AS c WHERE c.hidden <> 1 ORDER BY c.cid";
const QByteArray kBulkIndexesSql =
    "SELECT il.name, il.\"unique\", il.origin, il.partial, x.cid, x.name, x.\"desc\", x.coll, NULL "
    "FROM pragma_index_list(?1) AS il JOIN pragma_index_xinfo(il.name) AS x "
    "WHERE x.key = 1 ORDER BY il.name, x.seqno";
const QByteArray kSchemaTextsSql =
    "SELECT type, name, sql FROM sqlite_schema WHERE type IN ('table', 'index') AND sql IS NOT NULL";

constexpr int kExpressionColumn = -2;  // index_xinfo's cid for a key that is an expression

// AUTOINCREMENT can only follow the one INTEGER PRIMARY KEY, so its presence as a keyword
// (not inside a string, name or comment) marks that column.
bool HasAutoIncrement(const QString& createTable) {
  SqlTokenizer tokens(createTable, SqlDialect::Sqlite());
  for (SqlToken t = tokens.NextSignificant(); t.kind != SqlToken::End; t = tokens.NextSignificant())
    if (t.IsWord(createTable, "AUTOINCREMENT")) return true;
  return false;
}

struct IndexRows {
  IndexDef def;
  QString origin;
  bool partial = false;
  QString sql;
  QStringList fields;
};

FieldDef FieldOf(const SqliteConnection::ColumnRow& row, bool autoIncrement) {
  FieldDef field = row.field;
  const MappedType mapped = MapDeclaredType(row.declared, autoIncrement);
  field.DataType = mapped.type;
  field.Size = mapped.size;
  return field;
}

IndexDef RowidIndex(const QStringList& key) {
  IndexDef rowid;
  rowid.Options = IndexOption::Primary | IndexOption::Unique;
  rowid.Fields = key.join(';');
  return rowid;
}

IndexDef IndexFromRows(IndexRows& rows) {
  IndexDef def = rows.def;
  if (rows.origin == "pk") {
    // The index of a PRIMARY KEY constraint has only the engine's internal name.
    def.Name.clear();
    def.Options |= IndexOption::Primary | IndexOption::Unique;
  }
  const IndexSqlParts parts = rows.sql.isEmpty() ? IndexSqlParts{} : ParseCreateIndex(rows.sql);
  if (def.Options.testFlag(IndexOption::Expression))
    def.Expression = parts.keyList;
  else
    def.Fields = rows.fields.join(';');
  if (rows.partial) def.Condition = parts.condition;
  return def;
}

void RunToEnd(SqliteStatement& statement) {
  while (statement.Step()) {
  }
}

bool YieldsRows(SqliteStatement& statement) {
  return sqlite3_column_count(statement.Handle()) > 0;
}

}  // namespace

QStringList SqliteConnection::TableColumns::KeyFields() const {
  QStringList key(columns.size());
  qsizetype length = 0;
  for (const ColumnRow& row : columns) {
    if (row.pkPosition < 1 || row.pkPosition > columns.size()) continue;
    key[row.pkPosition - 1] = row.field.Name;
    length = std::max<qsizetype>(length, row.pkPosition);
  }
  key.resize(length);
  return key;
}

std::unique_ptr<Connection> ConnectSqlite(const Alias& alias) {
  auto connection = std::make_unique<SqliteConnection>(alias.Path);
  connection->SetStatementTimeout(alias.StatementTimeout);
  return connection;
}

void SqliteConnection::SetStatementTimeout(int seconds) { db_->SetStatementTimeout(seconds); }

bool SqliteConnection::InTransaction() const { return sqlite3_get_autocommit(db_->Handle()) == 0; }

SqliteConnection::SqliteConnection(const QString& path)
    : db_(std::make_shared<SqliteDatabase>(path)) {}

QStringList SqliteConnection::TableNames() {
  SqliteDatabase::Activity activity(*db_, false);
  SqliteStatement query(db_, kTableNamesSql);
  QStringList names;
  while (query.Step()) names << query.Text(0);
  SortCatalogueNames(names);
  return names;
}

TableStructure SqliteConnection::ReadStructure(const QString& tableName) {
  SqliteDatabase::Activity activity(*db_, false);
  return Describe(ReadColumns(tableName, nullptr), ReadIndexObjects(tableName, nullptr));
}

// One pass over sqlite_schema for the CREATE texts and the list, then the pragmas per table.
TableStructures SqliteConnection::ReadAllStructures() {
  SqliteDatabase::Activity activity(*db_, false);
  SchemaTexts texts;
  SqliteStatement query(db_, kSchemaTextsSql);
  while (query.Step()) {
    (query.Text(0) == QLatin1String("table") ? texts.tables : texts.indexes)
        .insert(query.Text(1), query.Text(2));
  }
  TableStructures structures;
  for (const QString& name : TableNames()) {
    try {
      structures.insert(name, Describe(ReadColumns(name, &texts), ReadIndexObjects(name, &texts)));
    } catch (const EDBEngineError&) {
      // One table that cannot be read (a view over a table that is gone) is left out: a
      // walk over every table reads it alone and learns why, and the others stay. A
      // cancelled read stops the whole.
      if (LongWork::Current() && LongWork::Current()->Cancelled()) throw;
    }
  }
  return structures;
}

TableStructure SqliteConnection::Describe(const TableColumns& table, QList<IndexDef> indexes) {
  TableStructure structure;
  structure.Indexes = std::move(indexes);
  structure.DefaultIndexKey = table.KeyFields();
  // A key without an index object of its own is the rowid: a one-column INTEGER PRIMARY KEY.
  const bool rowidKey = !structure.DefaultIndexKey.isEmpty() &&
                        (structure.Indexes.isEmpty() ||
                         !structure.Indexes.first().Options.testFlag(IndexOption::Primary));
  const bool autoIncrement = rowidKey && HasAutoIncrement(table.createSql);
  for (const ColumnRow& row : table.columns)
    structure.Fields.append(FieldOf(row, autoIncrement && row.pkPosition == 1));
  if (rowidKey) structure.Indexes.prepend(RowidIndex(structure.DefaultIndexKey));
  return structure;
}

SqliteConnection::TableColumns SqliteConnection::ReadColumns(const QString& tableName,
                                                             const SchemaTexts* texts) {
  SqliteStatement query(db_, texts ? kBulkColumnsSql : kColumnsSql);
  query.Bind(1, tableName);
  TableColumns table;
  while (query.Step()) {
    ColumnRow row;
    row.field.Name = query.Text(0);
    row.declared = query.Text(1);
    row.field.Required = query.Int(2) != 0;
    row.pkPosition = query.Int(3);
    table.createSql = texts ? texts->tables.value(tableName) : query.Text(4);
    table.columns.append(row);
  }
  if (table.columns.isEmpty()) throw EDBEngineError("no such table: " + tableName);
  return table;
}

QList<IndexDef> SqliteConnection::ReadIndexObjects(const QString& tableName,
                                                   const SchemaTexts* texts) {
  SqliteStatement query(db_, texts ? kBulkIndexesSql : kIndexesSql);
  query.Bind(1, tableName);
  QList<IndexRows> indexes;
  while (query.Step()) {
    const QString name = query.Text(0);
    if (indexes.isEmpty() || indexes.last().def.Name != name) {
      IndexRows rows;
      rows.def.Name = name;
      if (query.Int(1)) rows.def.Options |= IndexOption::Unique;
      rows.origin = query.Text(2);
      rows.partial = query.Int(3) != 0;
      rows.sql = texts ? texts->indexes.value(name) : query.Text(8);
      indexes.append(rows);
    }
    IndexRows& rows = indexes.last();
    if (query.Int(4) == kExpressionColumn) rows.def.Options |= IndexOption::Expression;
    if (query.Int(6)) rows.def.Options |= IndexOption::Descending;
    if (query.Text(7).compare("NOCASE", Qt::CaseInsensitive) == 0)
      rows.def.Options |= IndexOption::CaseInsensitive;
    rows.fields << query.Text(5);
  }
  QList<IndexDef> defs;
  for (IndexRows& rows : indexes) defs.append(IndexFromRows(rows));
  SortIndexesPrimaryFirstThenByName(defs);
  return defs;
}

// Nothing of the text runs unless its last statement yields a result set: every statement is
// prepared before any runs, so the last one's column count is known first. A statement that
// cannot be prepared yet may need an earlier one carried out (a table it creates). Either way
// the statements before the last run as one piece: see OpenAfterEarlier.
std::unique_ptr<Cursor> SqliteConnection::OpenCursor(const QByteArray& sql) {
  SqliteDatabase::Activity activity(*db_, true);
  RefuseTransactionStatementsBeforeLast(sql);
  PreparedStatements prepared = PrepareEach(sql);
  if (prepared.failure) {
    if (prepared.statements.empty()) throw *prepared.failure;
    return OpenAfterEarlier(prepared);
  }
  if (prepared.statements.empty() || !YieldsRows(*prepared.statements.back())) return nullptr;
  if (prepared.statements.size() == 1)
    return std::make_unique<SqliteCursor>(std::move(prepared.statements.back()));
  return OpenAfterEarlier(prepared);
}

void SqliteConnection::RefuseTransactionStatementsBeforeLast(const QByteArray& sql) {
  const QString text = QString::fromUtf8(sql);
  QList<QStringView> statements = SplitSqliteStatements(text);
  if (statements.isEmpty()) return;
  statements.removeLast();
  RefuseTransactionStatements(statements, SqlDialect::Sqlite());
}

// The statements before the last run inside a savepoint, those prepared already first, then
// the rest of the text one statement at a time up to its last. When that one yields no result
// set, or anything fails on the way (its first row included), the savepoint is rolled back: an
// Open that fails leaves the database as it was. Otherwise the savepoint is released.
std::unique_ptr<Cursor> SqliteConnection::OpenAfterEarlier(PreparedStatements& prepared) {
  sqlite3* db = db_->Handle();
  std::unique_ptr<SqliteStatement> last;
  if (!prepared.failure) {
    last = std::move(prepared.statements.back());
    prepared.statements.pop_back();
  }
  if (sqlite3_exec(db, "SAVEPOINT brodex_open", nullptr, nullptr, nullptr) != SQLITE_OK) {
    db_->Fail();
  }
  std::unique_ptr<SqliteCursor> cursor;
  const auto undo = [&] {
    prepared.statements.clear();
    cursor.reset();
    last.reset();
    sqlite3_exec(db, "ROLLBACK TO brodex_open; RELEASE brodex_open", nullptr, nullptr, nullptr);
  };
  const auto release = [&] {
    if (sqlite3_exec(db, "RELEASE brodex_open", nullptr, nullptr, nullptr) != SQLITE_OK) {
      db_->Fail();
    }
  };
  try {
    for (const auto& statement : prepared.statements) RunToEnd(*statement);
    prepared.statements.clear();
    if (prepared.failure) last = RunAllButLast(prepared.rest);
    if (!last || !YieldsRows(*last)) {
      undo();
      return nullptr;
    }
    // A statement that writes (INSERT ... RETURNING) makes all its changes in its first step,
    // and a savepoint cannot be released while such a statement is in progress: it starts
    // after the release. A query's first row is read inside the savepoint, so a failure there
    // undoes the earlier statements too.
    if (sqlite3_stmt_readonly(last->Handle())) {
      cursor = std::make_unique<SqliteCursor>(std::move(last));
      release();
    } else {
      release();
      return std::make_unique<SqliteCursor>(std::move(last));
    }
  } catch (...) {
    undo();
    throw;
  }
  return cursor;
}

// Prepares the statements of the text one after another without running any. Stops at the
// first one the engine refuses: `rest` then holds the text from that statement on.
SqliteConnection::PreparedStatements SqliteConnection::PrepareEach(const QByteArray& sql) {
  PreparedStatements prepared;
  SqliteScript script(db_, sql);
  try {
    while (std::unique_ptr<SqliteStatement> statement = script.Next())
      prepared.statements.push_back(std::move(statement));
  } catch (const EDBEngineError& failure) {
    prepared.rest = script.Rest();
    prepared.failure = failure;
  }
  return prepared;
}

// Counts as PostgreSQL reports them: the rows each statement itself inserted, updated or
// deleted, without those its triggers changed.
std::int64_t SqliteConnection::Execute(const QByteArray& sql) {
  SqliteDatabase::Activity activity(*db_, true);
  std::int64_t changed = 0;
  SqliteScript script(db_, sql);
  while (std::unique_ptr<SqliteStatement> statement = script.Next()) {
    sqlite3* db = db_->Handle();
    const sqlite3_int64 totalBefore = sqlite3_total_changes64(db);
    RunToEnd(*statement);
    // sqlite3_changes64 keeps the count of the latest INSERT, UPDATE or DELETE, so it is
    // this statement's own only when this statement changed something.
    if (sqlite3_total_changes64(db) != totalBefore) changed += sqlite3_changes64(db);
  }
  return changed;
}

// The last statement is returned unstepped (null when the text holds none); the others run.
std::unique_ptr<SqliteStatement> SqliteConnection::RunAllButLast(const QByteArray& sql) {
  SqliteScript script(db_, sql);
  while (std::unique_ptr<SqliteStatement> statement = script.Next()) {
    if (script.AtEnd()) return statement;
    RunToEnd(*statement);
  }
  return nullptr;
}

}  // namespace data
