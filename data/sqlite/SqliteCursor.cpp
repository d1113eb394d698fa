#include "data/sqlite/SqliteCursor.h"

#include "data/RowStore.h"
#include "data/sqlite/SqliteRealText.h"

#include <sqlite3.h>

namespace data {
namespace {

// A column without declared type (an expression) takes the type of its first value.
TFieldType FromStorageClass(int storageClass) {
  switch (storageClass) {
    case SQLITE_INTEGER: return ftInteger;
    case SQLITE_FLOAT: return ftFloat;
    case SQLITE_BLOB: return ftBlob;
    default: return ftString;
  }
}

}  // namespace

SqliteCursor::SqliteCursor(std::unique_ptr<SqliteStatement> statement)
    : statement_(std::move(statement)) {
  rowPending_ = statement_->Step();
  done_ = !rowPending_;
  DescribeColumns();
}

void SqliteCursor::DescribeColumns() {
  sqlite3_stmt* stmt = statement_->Handle();
  const int count = sqlite3_column_count(stmt);
  for (int i = 0; i < count; ++i) {
    FieldDef column;
    column.Name = QString::fromUtf8(sqlite3_column_name(stmt, i));
    const char* declared = sqlite3_column_decltype(stmt, i);
    if (declared && *declared) {
      const MappedType mapped = MapDeclaredType(QString::fromUtf8(declared));
      column.DataType = mapped.type;
      column.Size = mapped.size;
    } else {
      column.DataType = FromStorageClass(rowPending_ ? sqlite3_column_type(stmt, i) : SQLITE_NULL);
    }
    columns_.append(column);
  }
}

bool SqliteCursor::Fetch(RowStore& into, int maxRows) {
  if (!statement_) return false;
  SqliteDatabase::Activity activity(statement_->Database(), true);
  // The store writes the REALs out as text only when a cell is read, with the engine's own
  // formatter.
  into.SetRealTextWriter(&SqliteRealText);
  for (int fetched = 0; fetched < maxRows; ++fetched) {
    if (!rowPending_) {
      if (done_ || !statement_->Step()) {
        done_ = true;
        return false;
      }
    }
    rowPending_ = false;
    StoreRow(into);
  }
  return !done_;
}

void SqliteCursor::StoreRow(RowStore& into) {
  sqlite3_stmt* stmt = statement_->Handle();
  const int count = static_cast<int>(columns_.size());
  into.BeginRow();
  for (int i = 0; i < count; ++i) {
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_NULL:
        into.AddNull();
        break;
      // Numbers as the engine holds them: the store writes the engine's text when a cell
      // is read, which costs nothing for the rows nobody looks at.
      case SQLITE_INTEGER:
        into.AddInteger(sqlite3_column_int64(stmt, i));
        break;
      case SQLITE_FLOAT:
        into.AddReal(sqlite3_column_double(stmt, i));
        break;
      case SQLITE_BLOB: {
        const void* bytes = sqlite3_column_blob(stmt, i);
        into.AddValue(static_cast<const char*>(bytes), sqlite3_column_bytes(stmt, i));
        break;
      }
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        into.AddValue(text, sqlite3_column_bytes(stmt, i));
      }
    }
  }
  into.EndRow();
}

void SqliteCursor::Close() {
  statement_.reset();
  done_ = true;
  rowPending_ = false;
}

}  // namespace data
