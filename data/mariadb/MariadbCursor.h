// Streams one result set of a MariaDB link. Outside the user's transaction the result is
// unbuffered (mysql_use_result): rows come from the server as they are read, so the first
// rows arrive in the same time whatever the result's size, and the link is the cursor's until
// the result ends. Closing it half read kills the statement on the server (KILL QUERY from a
// connection of its own) instead of reading the rest. Inside the user's transaction the
// result is read whole (mysql_store_result), so the transaction's link is free for the user's
// next statement at once.
//
// Values are the server's text (the connection's utf8mb4), numbers and dates as the server
// writes them (DECIMAL and BIGINT UNSIGNED exact, zero dates as given) and binary values as
// their bytes.
#pragma once

#include "data/Driver.h"
#include "data/mariadb/MariadbLink.h"

#include <memory>
#include <mysql.h>

namespace data {

class MariadbCursor : public Cursor {
 public:
  // REQUIRES: `result` is the answer to the latest statement on `link`; an unbuffered one
  // holds the link.
  MariadbCursor(std::shared_ptr<MariadbLink> link, MYSQL_RES* result, bool unbuffered);
  ~MariadbCursor() override;
  MariadbCursor(const MariadbCursor&) = delete;
  MariadbCursor& operator=(const MariadbCursor&) = delete;

  // Reads the first row ahead, so a statement that fails on its first row fails the Open.
  // REQUIRES: called once, before Fetch.
  void ReadAhead();
  // The program's own transaction (an Open's earlier statements) is committed when the
  // result ends.
  void TakeTransaction() { ownTransaction_ = true; }

  const QList<FieldDef>& Columns() const override { return columns_; }
  bool Fetch(RowStore& into, int maxRows) override;
  void Close() override;
  bool CloseTalksToServer() const override { return row_ != nullptr && unbuffered_; }

 private:
  // The next row into row_ / lengths_; false at the end. Raises the server's failure.
  bool NextRow();
  void Append(RowStore& into) const;
  // Frees the result and the link, reading the answers of a CALL's further results and
  // committing the program's own transaction.
  void Finish();

  std::shared_ptr<MariadbLink> link_;
  MYSQL_RES* result_;
  const bool unbuffered_;
  QList<FieldDef> columns_;
  MYSQL_ROW row_ = nullptr;            // read ahead, not yet handed out; null at the end
  unsigned long* lengths_ = nullptr;   // of row_
  bool ownTransaction_ = false;
};

}  // namespace data
