// A connection to one SQLite database file: its catalogue and its statements.
#pragma once

#include "data/Driver.h"
#include "data/SqliteHandle.h"

#include <memory>

namespace data {

class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(const QString& path);

  QStringList TableNames() override;
  TableStructure ReadStructure(const QString& tableName) override;
  std::unique_ptr<Cursor> OpenCursor(const QByteArray& sql) override;
  void Execute(const QByteArray& sql) override;

 private:
  // The indexes that exist as objects; the rowid key has none and is added by ReadStructure.
  QList<IndexDef> ReadIndexObjects(const QString& tableName);
  std::unique_ptr<SqliteStatement> RunAllButLast(const QByteArray& sql);

  std::shared_ptr<SqliteDatabase> db_;
};

}  // namespace data
