#include "data/mariadb/MariadbCursor.h"

#include "data/Exceptions.h"
#include "data/RowStore.h"
#include "data/mariadb/MariadbInterrupt.h"
#include "data/mariadb/MariadbTypes.h"

#include <optional>

namespace data {

MariadbCursor::MariadbCursor(std::shared_ptr<MariadbLink> link, MYSQL_RES* result,
                             bool unbuffered)
    : link_(std::move(link)), result_(result), unbuffered_(unbuffered) {
  if (unbuffered_) link_->held = true;
  const unsigned count = mysql_num_fields(result_);
  const MYSQL_FIELD* fields = mysql_fetch_fields(result_);
  for (unsigned i = 0; i < count; ++i) {
    const MappedType mapped = MariadbResultType(fields[i]);
    columns_.append(FieldDef{QString::fromUtf8(fields[i].name, fields[i].name_length),
                             mapped.type, mapped.size, false});
  }
}

MariadbCursor::~MariadbCursor() {
  try {
    Close();
  } catch (...) {
    // A failure while ending a result nobody reads any more has nobody to tell.
  }
}

void MariadbCursor::ReadAhead() {
  std::optional<MariadbCancelHook> cancel;
  if (unbuffered_) cancel.emplace(*link_);
  if (!NextRow()) Finish();
}

bool MariadbCursor::NextRow() {
  row_ = mysql_fetch_row(result_);
  if (row_) {
    lengths_ = mysql_fetch_lengths(result_);
    return true;
  }
  if (mysql_errno(link_->Handle()) != 0) {
    try {
      link_->RaiseFailure();
    } catch (...) {
      // The rows handed out stand, and so does the Open that made them: the program's own
      // transaction is committed as at a normal end.
      try {
        Finish();
      } catch (const EDBEngineError&) {
        // The read's own failure is the one to report.
      }
      throw;
    }
  }
  return false;
}

void MariadbCursor::Append(RowStore& into) const {
  into.BeginRow();
  for (int column = 0; column < columns_.size(); ++column) {
    if (row_[column] == nullptr) {
      into.AddNull();
    } else {
      into.AddValue(row_[column], static_cast<std::int64_t>(lengths_[column]));
    }
  }
  into.EndRow();
}

// The row after the last one handed out is always read ahead: a result that ends with the
// batch says so at once, and a close after it has nothing left to stop on the server.
bool MariadbCursor::Fetch(RowStore& into, int maxRows) {
  // One hook for the batch: Cancel stops the server sending, and the read fails at once.
  std::optional<MariadbCancelHook> cancel;
  if (unbuffered_ && row_) cancel.emplace(*link_);
  for (int fetched = 0; fetched < maxRows && row_; ++fetched) {
    Append(into);
    if (!NextRow()) Finish();
  }
  return row_ != nullptr;
}

void MariadbCursor::Close() {
  if (!result_) return;
  // An unbuffered result not read to its end would be read to its end by mysql_free_result:
  // the server is told to stop sending first.
  if (unbuffered_ && row_) KillMariadbQuery(*link_);
  Finish();
}

void MariadbCursor::Finish() {
  if (!result_) return;
  mysql_free_result(result_);
  result_ = nullptr;
  row_ = nullptr;
  link_->held = false;
  MYSQL* handle = link_->Handle();
  // The killed statement's failure, if any, ends with the result: the next statement is clean.
  while (mysql_more_results(handle) && mysql_next_result(handle) == 0) {
    if (MYSQL_RES* more = mysql_store_result(handle)) mysql_free_result(more);
  }
  if (ownTransaction_) {
    ownTransaction_ = false;
    link_->ownTransaction = false;
    if (!link_->Lost()) link_->Run("COMMIT");
  }
}

}  // namespace data
