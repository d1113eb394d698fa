#include "data/PostgresConnection.h"

#include "data/Exceptions.h"
#include "data/PostgresCatalogue.h"
#include "data/PostgresSingleRowCursor.h"
#include "data/PostgresDescribe.h"
#include "data/PostgresInterrupt.h"
#include "data/PostgresServerCursor.h"
#include "data/PostgresStatements.h"
#include "data/PostgresStructureStream.h"

namespace data {

namespace {

constexpr Oid kByteaOid = 17;

constexpr char kTypesSql[] =
    "SELECT t.oid, COALESCE(b.typname, t.typname), COALESCE(b.typcategory, t.typcategory)"
    " FROM pg_catalog.pg_type t"
    " LEFT JOIN pg_catalog.pg_type b ON t.typtype = 'd' AND b.oid = t.typbasetype"
    " WHERE t.oid = ANY ($1::pg_catalog.oid[])";

bool InTransactionBlock(PGconn* connection) {
  const PGTransactionStatusType status = PQtransactionStatus(connection);
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

// Added to the failure of a statement that met a lost link inside the user's transaction: the
// link connects again for the next statement, outside any transaction.
const char* const kLostTransaction =
    "The connection was lost: the open transaction was rolled back by the server, and"
    " statements now run in autocommit.";

// SQLSTATE of a statement that refuses to run inside a transaction block (VACUUM, CREATE
// DATABASE, ...).
constexpr char kActiveTransaction[] = "25001";

}  // namespace

PostgresConnection::PostgresConnection(const Alias& alias, const LoginPrompt& prompt)
    : login_(alias, prompt) {
  links_.push_back(NewLink());
  lastUsed_ = links_.back();
}

std::shared_ptr<PostgresLink> PostgresConnection::NewLink() {
  auto link = std::make_shared<PostgresLink>(
      login_.Connect(), [again = login_.WithoutPrompt()]() mutable { return again.Connect(); });
  link->statementTimeout = login_.StatementTimeout();
  return link;
}

template <typename Run>
auto PostgresConnection::UserStatement(const std::shared_ptr<PostgresLink>& link, Run run) {
  for (const std::shared_ptr<PostgresLink>& each : links_) each->TakeNotices();
  const bool inTransaction = InTransactionBlock(link->Handle());
  try {
    return run();
  } catch (const EDBEngineError& failure) {
    if (!inTransaction || PQstatus(link->Handle()) == CONNECTION_OK) throw;
    throw EDBEngineError(failure.Message + "\n" + kLostTransaction);
  }
}

QList<ServerNotice> PostgresConnection::TakeNotices() {
  QList<ServerNotice> notices;
  for (const std::shared_ptr<PostgresLink>& link : links_) notices += link->TakeNotices();
  return notices;
}

bool PostgresConnection::InTransaction() const {
  const std::shared_ptr<PostgresLink> streamed = transactionStream_.lock();
  for (const std::shared_ptr<PostgresLink>& link : links_) {
    if (PQstatus(link->Handle()) != CONNECTION_OK) continue;
    // A server cursor's own transaction is the program's, not the user's.
    if (link->streaming ? link == streamed : InTransactionBlock(link->Handle())) return true;
  }
  return false;
}

std::shared_ptr<PostgresLink> PostgresConnection::IdleLink(Use use) {
  lastUsed_ = FindIdleLink(use);
  return lastUsed_;
}

std::shared_ptr<PostgresLink> PostgresConnection::FindIdleLink(Use use) {
  // A transaction the user opened continues where it began; the catalogue is read there too
  // (it shows the transaction's own tables), unless a failure has aborted it.
  for (const std::shared_ptr<PostgresLink>& link : links_) {
    if (link->streaming) continue;
    const PGTransactionStatusType status = PQtransactionStatus(link->Handle());
    if (status == PQTRANS_INTRANS || (status == PQTRANS_INERROR && use == Use::Statement)) {
      return link;
    }
  }
  for (const std::shared_ptr<PostgresLink>& link : links_) {
    if (!link->streaming && PQtransactionStatus(link->Handle()) != PQTRANS_INERROR) {
      link->EnsureOpen();
      return link;
    }
  }
  links_.push_back(NewLink());
  return links_.back();
}

QString PostgresConnection::ServedBy() const {
  if (!lastUsed_) return QString();
  const QString host = QString::fromUtf8(PQhost(lastUsed_->Handle()));
  const QString port = QString::fromUtf8(PQport(lastUsed_->Handle()));
  // An IPv6 address is bracketed so its colons do not run into the port's.
  return (host.contains(':') ? "[" + host + "]" : host) + ":" + port;
}

QStringList PostgresConnection::TableNames() {
  return ReadPostgresTableNames(*IdleLink(Use::Catalogue));
}

TableStructure PostgresConnection::ReadStructure(const QString& tableName) {
  return ReadPostgresStructure(*IdleLink(Use::Catalogue), tableName);
}

QList<IndexDef> PostgresConnection::ReadIndexes(const QString& tableName) {
  return ReadPostgresIndexes(*IdleLink(Use::Catalogue), tableName);
}

TableStructures PostgresConnection::ReadAllStructures() {
  return ReadPostgresAllStructures(*IdleLink(Use::Catalogue));
}

// Inside the user's transaction the catalogue is read there, and all at once: a slice on its
// way would keep that link from the user's next statement.
std::unique_ptr<StructureStream> PostgresConnection::StreamStructures(
    const QStringList& tableNames) {
  std::shared_ptr<PostgresLink> link = IdleLink(Use::Catalogue);
  if (PQtransactionStatus(link->Handle()) != PQTRANS_IDLE)
    return Connection::StreamStructures(tableNames);
  return std::make_unique<PostgresStructureStream>(std::move(link), tableNames);
}

std::int64_t PostgresConnection::Execute(const QByteArray& sql) {
  const std::shared_ptr<PostgresLink> link = IdleLink(Use::Statement);
  return UserStatement(link, [&] {
    const QByteArray limited = link->TimeLimited(sql);
    try {
      return link->RunForEffect(limited);
    } catch (const EDBEngineError&) {
      // The time-out's SET LOCAL makes a lone statement a transaction block of two, which
      // VACUUM and its like refuse before doing anything: such a statement runs alone,
      // without the limit.
      const bool lone = SplitPostgresStatements(QString::fromUtf8(sql)).size() == 1;
      if (limited == sql || !lone || link->failedState != kActiveTransaction) throw;
      return link->RunForEffect(sql);
    }
  });
}

SqlDialect PostgresConnection::Dialect() {
  // libpq keeps the server's report of the setting; "off" makes backslash an escape in '...'.
  const char* standard =
      PQparameterStatus(IdleLink(Use::Statement)->Handle(), "standard_conforming_strings");
  return SqlDialect::Postgres(standard == nullptr || qstrcmp(standard, "off") != 0);
}

// Nothing of the text runs unless its last statement yields a result set: the server describes
// that statement first. A text of one statement is described whole. In a longer text the last
// statement alone is described; when the server cannot prepare it before the earlier ones have
// run (it reads a table they create, or the search path they set), see OpenAfterEarlier.
std::unique_ptr<Cursor> PostgresConnection::OpenCursor(const QByteArray& sql) {
  const std::shared_ptr<PostgresLink> link = IdleLink(Use::Statement);
  return UserStatement(link, [&] { return OpenOnIdleLink(link, sql); });
}

std::unique_ptr<Cursor> PostgresConnection::OpenOnIdleLink(
    const std::shared_ptr<PostgresLink>& link, const QByteArray& sql) {
  const StatementDescription whole = DescribeStatement(*link, sql);
  if (whole.prepared) return whole.columns > 0 ? OpenOnLink(link, sql) : nullptr;
  const QString text = QString::fromUtf8(sql);
  const QList<StatementSpan> statements = SplitPostgresStatements(text);
  if (statements.size() < 2) throw EDBEngineError(whole.failure);
  const StatementSpan lastSpan = statements.last();
  const QByteArray last = text.mid(lastSpan.start, lastSpan.end - lastSpan.start).toUtf8();
  const StatementDescription alone = DescribeStatement(*link, last);
  if (alone.prepared) return alone.columns > 0 ? OpenOnLink(link, sql) : nullptr;
  return OpenAfterEarlier(link, text.left(lastSpan.start).toUtf8(), last);
}

// The earlier statements run inside a transaction (a savepoint within the user's own) before
// the last one is described. When it yields no result set, or anything fails on the way, the
// transaction is rolled back: an Open that fails leaves the database as it was. Otherwise the
// earlier statements are committed and the last one opens as a text of its own.
std::unique_ptr<Cursor> PostgresConnection::OpenAfterEarlier(
    const std::shared_ptr<PostgresLink>& link, const QByteArray& earlier, const QByteArray& last) {
  PGconn* handle = link->Handle();
  const bool savepoint = InTransactionBlock(handle);
  const auto undo = [handle, savepoint] {
    PgResult(PQexec(handle, savepoint ? "ROLLBACK TO SAVEPOINT brodex_open;"
                                        " RELEASE SAVEPOINT brodex_open"
                                      : "ROLLBACK"));
  };
  link->RunForResult(link->TimeLimited(savepoint ? "SAVEPOINT brodex_open" : "BEGIN"));
  try {
    link->RunForEffect(earlier);
    const StatementDescription described = DescribeStatement(*link, last);
    if (!described.prepared) throw EDBEngineError(described.failure);
    if (described.columns == 0) {
      undo();
      return nullptr;
    }
    link->RunForResult(savepoint ? "RELEASE SAVEPOINT brodex_open" : "COMMIT");
  } catch (...) {
    undo();
    throw;
  }
  return OpenOnLink(link, last);
}

std::unique_ptr<Cursor> PostgresConnection::OpenOnLink(const std::shared_ptr<PostgresLink>& link,
                                                       const QByteArray& sql) {
  // A cursor's own transaction cannot start inside the user's: there the rows stream instead.
  if (!InTransactionBlock(link->Handle())) {
    if (std::optional<PgResult> first = PostgresServerCursor::Declare(*link, sql)) {
      link->streaming = true;
      Columns columns;
      try {
        columns = ReadColumns(first->get());
      } catch (...) {
        PostgresServerCursor(link, {}, {}, std::move(*first)).Close();
        throw;
      }
      return std::make_unique<PostgresServerCursor>(link, std::move(columns.fields),
                                                    std::move(columns.binary), std::move(*first));
    }
  }
  return OpenStreaming(link, sql);
}

std::unique_ptr<Cursor> PostgresConnection::OpenStreaming(const std::shared_ptr<PostgresLink>& link,
                                                          const QByteArray& userSql) {
  PGconn* handle = link->Handle();
  const bool inTransaction = InTransactionBlock(handle);
  if (inTransaction) transactionStream_ = link;
  const PostgresCancelHook cancel(handle);
  const QByteArray sql = link->TimeLimited(userSql);
  if (!PQsendQuery(handle, sql.constData())) {
    throw EDBEngineError(PostgresResultMessage(nullptr, handle));
  }
  PQsetSingleRowMode(handle);
  // Statements before the last one (SET, INSERT, a SELECT of their own, ...) are carried out
  // on the way, and rows they return are dropped: the result set is the last statement's.
  const qsizetype statements = SplitPostgresStatements(QString::fromUtf8(sql)).size();
  qsizetype ended = 0;
  while (PgResult result{PQgetResult(handle)}) {
    const ExecStatusType status = PQresultStatus(result.get());
    const bool rows = status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK;
    if (rows && ended < statements - 1) {
      if (status == PGRES_TUPLES_OK) ++ended;
      continue;
    }
    if (status == PGRES_COMMAND_OK) ++ended;
    if (rows) {
      link->streaming = true;
      Columns columns;
      try {
        columns = ReadColumns(result.get());
      } catch (...) {
        PostgresSingleRowCursor(link, {}, {}, std::move(result), inTransaction).Close();
        throw;
      }
      return std::make_unique<PostgresSingleRowCursor>(link, std::move(columns.fields),
                                                       std::move(columns.binary),
                                                       std::move(result), inTransaction);
    }
    if (IsCopy(status)) {
      AbandonCopy(handle, status);
    } else if (IsFailure(status)) {
      const QString message = PostgresResultMessage(result.get(), handle);
      result.reset();
      DrainResults(handle);
      throw EDBEngineError(message);
    }
  }
  return nullptr;
}

// REQUIRES: the result's link is marked streaming, so a type look-up goes to another link.
PostgresConnection::Columns PostgresConnection::ReadColumns(const PGresult* first) {
  LookUpTypes(first);
  Columns columns;
  for (int column = 0; column < PQnfields(first); ++column) {
    const MappedType mapped = PostgresFieldType(ColumnType(first, column));
    columns.fields.append(
        FieldDef{QString::fromUtf8(PQfname(first, column)), mapped.type, mapped.size, false});
    columns.binary.append(PQftype(first, column) == kByteaOid);
  }
  return columns;
}

PostgresType PostgresConnection::ColumnType(const PGresult* result, int column) {
  const Oid oid = PQftype(result, column);
  PostgresType type;
  if (!FindBuiltinPostgresType(oid, &type)) type = extensionTypes_.value(oid);
  type.modifier = PQfmod(result, column);
  return type;
}

// Extension types have no fixed OID; their names are read once per connection.
void PostgresConnection::LookUpTypes(const PGresult* result) {
  QByteArrayList unknown;
  PostgresType ignored;
  for (int column = 0; column < PQnfields(result); ++column) {
    const Oid oid = PQftype(result, column);
    if (!FindBuiltinPostgresType(oid, &ignored) && !extensionTypes_.contains(oid)) {
      unknown << QByteArray::number(oid);
    }
  }
  if (unknown.isEmpty()) return;
  PgResult rows =
      IdleLink(Use::Catalogue)->RunWithParameters(kTypesSql, {"{" + unknown.join(',') + "}"});
  for (int row = 0; row < PQntuples(rows.get()); ++row) {
    PostgresType type;
    type.name = PQgetvalue(rows.get(), row, 1);
    type.category = PQgetvalue(rows.get(), row, 2)[0];
    extensionTypes_.insert(QByteArray(PQgetvalue(rows.get(), row, 0)).toUInt(), type);
  }
}

}  // namespace data
