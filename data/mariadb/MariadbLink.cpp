#include "data/mariadb/MariadbLink.h"

#include "data/Exceptions.h"
#include "data/mariadb/MariadbInterrupt.h"

#include <errmsg.h>
#include <mysqld_error.h>

namespace data {

namespace {

// Failures after which the connection is gone (the server stopped, the link was killed or
// abandoned): the next statement connects again.
bool LosesConnection(unsigned error) {
  return error == CR_SERVER_GONE_ERROR || error == CR_SERVER_LOST ||
         error == CR_CONNECTION_ERROR || error == CR_CONN_HOST_ERROR ||
         error == ER_CONNECTION_KILLED || error == CR_COMMANDS_OUT_OF_SYNC;
}

}  // namespace

MariadbLink::MariadbLink(MariadbLogin login) : login_(std::move(login)) {
  handle_ = login_.Connect();
  login_ = login_.Pinned();
}

MariadbLink::~MariadbLink() {
  if (handle_) mysql_close(handle_);
}

void MariadbLink::EnsureOpen() {
  if (!Lost()) return;
  if (handle_) mysql_close(handle_);
  handle_ = nullptr;
  ownTransaction = false;
  held = false;
  handle_ = login_.Connect();
  lost_ = false;
}

void MariadbLink::RaiseFailure() {
  const unsigned error = mysql_errno(handle_);
  const QString message = QString::fromUtf8(mysql_error(handle_));
  if (LosesConnection(error)) {
    lost_ = true;
    ownTransaction = false;
    throw EConnectionLost(message);
  }
  if (error == ER_QUERY_INTERRUPTED && LongWork::Current() && LongWork::Current()->Cancelled())
    throw ECancelled(message);
  throw EDBEngineError(message);
}

void MariadbLink::Send(const QByteArray& sql) {
  EnsureOpen();
  int failed = 0;
  {
    MariadbCancelHook cancel(*this);
    failed = mysql_real_query(handle_, sql.constData(), static_cast<unsigned long>(sql.size()));
  }
  if (failed) RaiseFailure();
}

// A CALL answers with a result per result set of the procedure and one for the call itself:
// every one is read, and the rows changed are summed.
std::int64_t MariadbLink::Run(const QByteArray& sql) {
  Send(sql);
  std::int64_t changed = 0;
  for (;;) {
    if (MYSQL_RES* rows = mysql_store_result(handle_)) {
      mysql_free_result(rows);
    } else if (mysql_errno(handle_) != 0) {
      RaiseFailure();
    } else {
      const my_ulonglong affected = mysql_affected_rows(handle_);
      if (affected != static_cast<my_ulonglong>(-1)) changed += static_cast<std::int64_t>(affected);
    }
    const int next = mysql_next_result(handle_);
    if (next > 0) RaiseFailure();
    if (next < 0) return changed;
  }
}

bool MariadbLink::InServerTransaction() const {
  if (Lost()) return false;
  unsigned int status = 0;
  mariadb_get_infov(handle_, MARIADB_CONNECTION_SERVER_STATUS, &status);
  return status & SERVER_STATUS_IN_TRANS;
}

SqlDialect MariadbLink::Dialect() const {
  unsigned int status = 0;
  if (!Lost()) mariadb_get_infov(handle_, MARIADB_CONNECTION_SERVER_STATUS, &status);
  return SqlDialect::Mariadb(!(status & SERVER_STATUS_NO_BACKSLASH_ESCAPES));
}

}  // namespace data
