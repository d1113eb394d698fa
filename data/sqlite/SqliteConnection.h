// A connection to one SQLite database file: its catalogue and its statements.
#pragma once

#include "data/Driver.h"
#include "data/Exceptions.h"
#include "data/sqlite/SqliteHandle.h"

#include <memory>
#include <optional>
#include <vector>

namespace data {

class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(const QString& path);

  QStringList TableNames() override;
  TableStructure ReadStructure(const QString& tableName) override;
  TableStructures ReadAllStructures() override;
  std::unique_ptr<Cursor> OpenCursor(const QByteArray& sql) override;
  std::int64_t Execute(const QByteArray& sql) override;
  SqlDialect Dialect() override { return SqlDialect::Sqlite(); }
  // SQLite leaves autocommit only inside a transaction the user began.
  bool InTransaction() const override;
  // Seconds a user's statement may run before it is stopped (0: no limit).
  void SetStatementTimeout(int seconds);

 public:
  // What the column query gives of one column.
  struct ColumnRow {
    FieldDef field;       // name and NOT NULL; the type is mapped later
    QString declared;     // the declared type as written
    int pkPosition = 0;   // 1-based place in the primary key, 0 outside it
  };
  struct TableColumns {
    QList<ColumnRow> columns;
    QString createSql;  // the CREATE TABLE text (for AUTOINCREMENT)
    QStringList KeyFields() const;  // primary key fields in key order
  };

 private:
  // The CREATE texts of every table and index by name, read in one pass over sqlite_schema.
  struct SchemaTexts {
    QHash<QString, QString> tables;
    QHash<QString, QString> indexes;
  };
  // Without `texts`, each query looks its CREATE text up in sqlite_schema itself.
  TableColumns ReadColumns(const QString& tableName, const SchemaTexts* texts);
  // The indexes that exist as objects; the rowid key has none and is added by Describe.
  QList<IndexDef> ReadIndexObjects(const QString& tableName, const SchemaTexts* texts);
  static TableStructure Describe(const TableColumns& table, QList<IndexDef> indexes);
  std::unique_ptr<SqliteStatement> RunAllButLast(const QByteArray& sql);
  // Raises EDatabaseError when a statement before the text's last begins, ends or marks a
  // transaction (see TransactionStatements.h).
  static void RefuseTransactionStatementsBeforeLast(const QByteArray& sql);
  struct PreparedStatements {
    std::vector<std::unique_ptr<SqliteStatement>> statements;  // in order, none run yet
    QByteArray rest;                      // the text from the first refused statement on
    std::optional<EDBEngineError> failure;  // why the engine refused it (none: all prepared)
  };
  PreparedStatements PrepareEach(const QByteArray& sql);
  std::unique_ptr<Cursor> OpenAfterEarlier(PreparedStatements& prepared);

  std::shared_ptr<SqliteDatabase> db_;
};

}  // namespace data
