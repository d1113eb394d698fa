#include "data/PostgresCursor.h"

#include "data/Exceptions.h"
#include "data/RowStore.h"

namespace data {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// bytea in hex output form: "\x" followed by two digits per byte.
void DecodeHex(const char* text, int length, QByteArray& into) {
  if (length < 2 || text[0] != '\\' || text[1] != 'x') {
    into = QByteArray(text, length);
    return;
  }
  const int bytes = (length - 2) / 2;
  into.resize(bytes);
  char* out = into.data();
  for (int i = 0; i < bytes; ++i) {
    out[i] = static_cast<char>(HexDigit(text[2 + 2 * i]) << 4 | HexDigit(text[3 + 2 * i]));
  }
}

}  // namespace

PostgresCursor::PostgresCursor(std::shared_ptr<PostgresLink> link, QList<FieldDef> columns,
                               QVector<bool> binaryColumns, PgResult first, bool inTransaction)
    : link_(std::move(link)),
      columns_(std::move(columns)),
      binary_(std::move(binaryColumns)),
      pending_(std::move(first)),
      inTransaction_(inTransaction) {
  link_->streaming = true;
  if (PQresultStatus(pending_.get()) == PGRES_TUPLES_OK) {
    pending_.reset();
    Finish();
  }
}

PostgresCursor::~PostgresCursor() { Close(); }

bool PostgresCursor::Fetch(RowStore& into, int maxRows) {
  if (pending_) {
    if (maxRows <= 0) return true;
    Append(pending_.get(), into);
    pending_.reset();
    --maxRows;
  }
  if (!link_) return false;
  for (; maxRows > 0; --maxRows) {
    PgResult row(PQgetResult(link_->Handle()));
    const ExecStatusType status = PQresultStatus(row.get());
    if (status == PGRES_SINGLE_TUPLE) {
      Append(row.get(), into);
      continue;
    }
    if (!row || status == PGRES_TUPLES_OK) {
      Finish();
      return false;
    }
    // A failure mid-stream (a cancelled statement, a terminated backend, a lost server).
    const QString message = PostgresResultMessage(row.get(), link_->Handle());
    row.reset();
    Finish();
    throw EDBEngineError(message);
  }
  return true;
}

void PostgresCursor::Append(const PGresult* row, RowStore& into) {
  into.BeginRow();
  const int columns = PQnfields(row);
  for (int column = 0; column < columns; ++column) {
    if (PQgetisnull(row, 0, column)) {
      into.AddNull();
      continue;
    }
    const char* value = PQgetvalue(row, 0, column);
    const int length = PQgetlength(row, 0, column);
    if (binary_[column]) {
      DecodeHex(value, length, decoded_);
      into.AddValue(decoded_.constData(), decoded_.size());
    } else {
      into.AddValue(value, length);
    }
  }
  into.EndRow();
}

// The result set has ended: read what the rest of the statement text produces, so the link is
// ready for the next statement. A later statement's failure is the statement's failure.
void PostgresCursor::Finish() {
  PgResult rest = DrainResults(link_->Handle());
  Release();
  if (rest && IsFailure(PQresultStatus(rest.get()))) RaisePostgresError(rest.get(), nullptr);
}

void PostgresCursor::Close() {
  pending_.reset();
  if (!link_) return;
  // Cancelling inside the user's own transaction block would abort that transaction; there
  // the rest of the result is read instead.
  if (!inTransaction_) {
    if (PGcancel* cancel = PQgetCancel(link_->Handle())) {
      char error[256];
      PQcancel(cancel, error, sizeof error);
      PQfreeCancel(cancel);
    }
  }
  DrainResults(link_->Handle());
  Release();
}

void PostgresCursor::Release() {
  link_->streaming = false;
  link_.reset();
}

}  // namespace data
