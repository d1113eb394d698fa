#include "data/postgres/PostgresConnection.h"

#include "data/Exceptions.h"
#include "data/postgres/PostgresCatalogue.h"
#include "data/postgres/PostgresDescribe.h"
#include "data/postgres/PostgresInterrupt.h"
#include "data/postgres/PostgresServerCursor.h"
#include "data/postgres/PostgresSingleRowCursor.h"
#include "data/postgres/PostgresStatements.h"
#include "data/postgres/PostgresStructureStream.h"
#include "data/TransactionStatements.h"

namespace data {

namespace {

constexpr Oid kByteaOid = 17;

constexpr char kTypesSql[] =
    "SELECT t.oid, COALESCE(b.typname, t.typname), COALESCE(b.typcategory, t.typcategory)"
    " FROM pg_catalog.pg_type t"
    " LEFT JOIN pg_catalog.pg_type b ON t.typtype = 'd' AND b.oid = t.typbasetype"
    " WHERE t.oid = ANY ($1::pg_catalog.oid[])";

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
  const bool inTransaction = link->InUserTransaction();
  try {
    return run();
  } catch (const EDBEngineError& failure) {
    if (!inTransaction || !link->Lost()) throw;
    throw EConnectionLost(failure.Message + "\n" + kLostTransaction);
  }
}

QList<ServerNotice> PostgresConnection::TakeNotices() {
  QList<ServerNotice> notices;
  for (const std::shared_ptr<PostgresLink>& link : links_) notices += link->TakeNotices();
  return notices;
}

bool PostgresConnection::InTransaction() const {
  // A server cursor's own transaction is the program's, not the user's: the link's state
  // tells the two apart.
  for (const std::shared_ptr<PostgresLink>& link : links_) {
    if (link->InUserTransaction() && !link->Lost()) return true;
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
    if (link->Held()) continue;
    const LinkState state = link->State();
    if (state == LinkState::InTransaction ||
        (state == LinkState::InFailedTransaction && use == Use::Statement)) {
      return link;
    }
  }
  for (const std::shared_ptr<PostgresLink>& link : links_) {
    if (!link->Held() && link->State() != LinkState::InFailedTransaction) {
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
  if (link->State() != LinkState::Idle) return Connection::StreamStructures(tableNames);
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
// statement alone is described, and when the server cannot prepare it before the earlier ones
// have run (it reads a table they create, or the search path they set), it is described after
// them; either way the earlier statements run as one piece with it, see OpenAfterEarlier.
std::unique_ptr<Cursor> PostgresConnection::OpenCursor(const QByteArray& sql) {
  const std::shared_ptr<PostgresLink> link = IdleLink(Use::Statement);
  return UserStatement(link, [&] { return OpenOnIdleLink(link, sql); });
}

std::unique_ptr<Cursor> PostgresConnection::OpenOnIdleLink(
    const std::shared_ptr<PostgresLink>& link, const QByteArray& sql) {
  const QString text = QString::fromUtf8(sql);
  QList<StatementSpan> statements = SplitPostgresStatements(text);
  RefuseTransactionStatementsBeforeLast(text, statements);
  if (statements.size() < 2) {
    const StatementDescription whole = DescribeStatement(*link, sql);
    if (!whole.prepared) throw EDBEngineError(whole.failure);
    return whole.columns > 0 ? OpenOnLink(link, sql) : nullptr;
  }
  const StatementSpan lastSpan = statements.last();
  const QByteArray last = text.mid(lastSpan.start, lastSpan.end - lastSpan.start).toUtf8();
  const StatementDescription alone = DescribeStatement(*link, last);
  if (alone.prepared && alone.columns == 0) return nullptr;
  return OpenAfterEarlier(link, text.left(lastSpan.start).toUtf8(), last, alone.prepared);
}

void PostgresConnection::RefuseTransactionStatementsBeforeLast(
    const QString& text, const QList<StatementSpan>& statements) {
  QList<QStringView> earlier;
  for (qsizetype i = 0; i + 1 < statements.size(); ++i)
    earlier.append(QStringView(text).mid(statements[i].start, statements[i].end - statements[i].start));
  RefuseTransactionStatements(earlier, SqlDialect::Postgres());
}

// The earlier statements run inside a transaction of the Open's own (a savepoint within the
// user's transaction), and the last one is declared as a cursor in it and its first rows read.
// When the last yields no result set, or anything fails on the way, all of it is rolled back:
// an Open that fails leaves the database as it was. Otherwise the cursor carries the
// transaction on and commits it when the result ends (within the user's transaction the
// savepoint is released at once). A last statement that cannot be a cursor streams on its own
// after the earlier ones are committed.
std::unique_ptr<Cursor> PostgresConnection::OpenAfterEarlier(
    const std::shared_ptr<PostgresLink>& link, const QByteArray& earlier, const QByteArray& last,
    bool described) {
  const bool own = !link->InUserTransaction();
  const auto undo = [&link, own] {
    if (link->Lost()) return;
    PgResult(PQexec(link->Handle(), own ? "ROLLBACK"
                                : "ROLLBACK TO SAVEPOINT brodex_open;"
                                  " RELEASE SAVEPOINT brodex_open"));
  };
  link->RunForResult(link->TimeLimited(own ? "BEGIN" : "SAVEPOINT brodex_open"));
  try {
    link->RunForEffect(earlier);
    if (!described) {
      const StatementDescription description = DescribeStatement(*link, last);
      if (!description.prepared) throw EDBEngineError(description.failure);
      if (description.columns == 0) {
        undo();
        return nullptr;
      }
    }
    if (std::unique_ptr<Cursor> cursor = DeclareInTransaction(link, last, own)) {
      if (!own) link->RunForResult("RELEASE SAVEPOINT brodex_open");
      return cursor;
    }
    link->RunForResult(own ? "COMMIT" : "RELEASE SAVEPOINT brodex_open");
  } catch (...) {
    undo();
    throw;
  }
  return OpenStreaming(link, last);
}

std::unique_ptr<Cursor> PostgresConnection::OpenOnLink(const std::shared_ptr<PostgresLink>& link,
                                                       const QByteArray& sql) {
  // Inside the user's transaction block the cursor is declared there, and closing it ends
  // the read without ending the transaction.
  if (link->InUserTransaction()) {
    if (std::unique_ptr<Cursor> cursor = DeclareInTransaction(link, sql, false)) return cursor;
    return OpenStreaming(link, sql);
  }
  if (std::optional<PgResult> first = PostgresServerCursor::Declare(*link, sql))
    return MakeServerCursor(link, std::move(*first), true);
  return OpenStreaming(link, sql);
}

// Null when the statement cannot be a cursor; the transaction then goes on as before it.
std::unique_ptr<Cursor> PostgresConnection::DeclareInTransaction(
    const std::shared_ptr<PostgresLink>& link, const QByteArray& sql, bool ownTransaction) {
  std::optional<PgResult> first = PostgresServerCursor::DeclareWithin(*link, sql);
  if (!first) return nullptr;
  return MakeServerCursor(link, std::move(*first), ownTransaction);
}

std::unique_ptr<Cursor> PostgresConnection::MakeServerCursor(
    const std::shared_ptr<PostgresLink>& link, PgResult first, bool ownTransaction) {
  link->BeginStream(!ownTransaction);
  Columns columns;
  try {
    columns = ReadColumns(first.get());
  } catch (...) {
    PostgresServerCursor(link, {}, {}, std::move(first), ownTransaction).Close();
    throw;
  }
  return std::make_unique<PostgresServerCursor>(link, std::move(columns.fields),
                                                std::move(columns.binary), std::move(first),
                                                ownTransaction);
}

std::unique_ptr<Cursor> PostgresConnection::OpenStreaming(const std::shared_ptr<PostgresLink>& link,
                                                          const QByteArray& userSql) {
  PGconn* handle = link->Handle();
  const bool inTransaction = link->InUserTransaction();
  const PostgresCancelHook cancel(handle);
  const QByteArray sql = link->TimeLimited(userSql);
  // The link is the statement's from its sending on; it is freed again below unless a cursor
  // takes it over.
  link->BeginStream(inTransaction);
  struct FreeUnlessTaken {
    PostgresLink* link;
    ~FreeUnlessTaken() {
      if (link) link->EndStream();
    }
  } free{link.get()};
  if (!PQsendQuery(handle, sql.constData())) RaisePostgresError(nullptr, handle);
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
      free.link = nullptr;  // the cursor frees it from here on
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
      RaisePostgresFailure(message, handle);
    }
  }
  return nullptr;
}

// REQUIRES: the result holds its link, so a type look-up goes to another link.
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
