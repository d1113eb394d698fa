// The rows PostgreSQL's catalogue queries give, turned into fields and index definitions. The
// one-table reads and the whole-database read share these, so both describe a table alike:
// a fields row and an index key row have the same columns in both (the bulk queries add the
// table's OID after them).
#pragma once

#include "data/Driver.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <libpq-fe.h>
#include <vector>

namespace data::pgcatalogue {

// Columns of a fields row: name, type name, type category, type modifier, NOT NULL,
// auto-increment (identity or an owned sequence).
constexpr int kFieldColumns = 6;
// Columns of an index key row: index name, primary, unique, expression, condition, key
// column name, definition (an expression index's first row: CREATE INDEX as the server
// states it), descending, case-insensitive.
constexpr int kIndexColumns = 9;

QString Text(const PGresult* result, int row, int column);
bool Flag(const PGresult* result, int row, int column);
QByteArray Bytes(const PGresult* result, int row, int column);

FieldDef FieldFromRow(const PGresult* result, int row);

// An index whose key rows are still arriving, one row per key column in key order.
class IndexFolder {
 public:
  // Starts the index of this row; the row's key column is added too.
  void Start(const PGresult* result, int row);
  void AddKey(const PGresult* result, int row);
  bool Started() const { return started_; }
  const QString& Name() const { return index_.Name; }
  // The definition, and the folder ready for the next index.
  IndexDef IndexFromRows();

 private:
  bool started_ = false;
  bool expression_ = false;
  IndexDef index_;
  QStringList fields_;
  QString definition_;  // of an expression index
};

// Fields rows of many tables (the fields columns, then the table's OID and the column's
// number), in any order, folded by table OID with each table's fields in column order.
class FieldsByTable {
 public:
  void Add(const PGresult* result, int row);
  QHash<QByteArray, QList<FieldDef>> Take();

 private:
  struct NumberedField {
    int number;
    FieldDef field;
  };
  QHash<QByteArray, std::vector<NumberedField>> tables_;
};

// Index key rows of many tables (the index columns, then the table's OID), grouped by table
// and index with each index's keys in order, folded by table OID.
class IndexesByTable {
 public:
  void Add(const PGresult* result, int row);
  QHash<QByteArray, QList<IndexDef>> Take();

 private:
  IndexFolder folder_;
  QByteArray folderTable_;
  QHash<QByteArray, QList<IndexDef>> tables_;
};

// The structure of the fields and sorted indexes: the default index is the primary key.
TableStructure Assemble(QList<FieldDef> fields, QList<IndexDef> indexes);

}  // namespace data::pgcatalogue
