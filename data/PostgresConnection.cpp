#include "data/PostgresConnection.h"

#include "data/Exceptions.h"
#include "data/PostgresCatalog.h"
#include "data/PostgresCursor.h"
#include "data/PostgresServerCursor.h"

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

}  // namespace

PostgresConnection::PostgresConnection(const Alias& alias, const LoginPrompt& prompt)
    : login_(alias, prompt) {
  links_.push_back(std::make_shared<PostgresLink>(login_.Connect()));
}

std::shared_ptr<PostgresLink> PostgresConnection::IdleLink(Use use) {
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
  links_.push_back(std::make_shared<PostgresLink>(login_.Connect()));
  return links_.back();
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

void PostgresConnection::Execute(const QByteArray& sql) { IdleLink(Use::Statement)->Run(sql); }

SqlDialect PostgresConnection::Dialect() {
  // libpq keeps the server's report of the setting; "off" makes backslash an escape in '...'.
  const char* standard =
      PQparameterStatus(IdleLink(Use::Statement)->Handle(), "standard_conforming_strings");
  return SqlDialect::Postgres(standard == nullptr || qstrcmp(standard, "off") != 0);
}

std::unique_ptr<Cursor> PostgresConnection::OpenCursor(const QByteArray& sql) {
  std::shared_ptr<PostgresLink> link = IdleLink(Use::Statement);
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
                                                          const QByteArray& sql) {
  PGconn* handle = link->Handle();
  const bool inTransaction = InTransactionBlock(handle);
  if (!PQsendQuery(handle, sql.constData())) {
    throw EDBEngineError(PostgresResultMessage(nullptr, handle));
  }
  PQsetSingleRowMode(handle);
  // Statements before the first result set (SET, INSERT, ...) are carried out on the way.
  while (PgResult result{PQgetResult(handle)}) {
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
      link->streaming = true;
      Columns columns;
      try {
        columns = ReadColumns(result.get());
      } catch (...) {
        PostgresCursor(link, {}, {}, std::move(result), inTransaction).Close();
        throw;
      }
      return std::make_unique<PostgresCursor>(link, std::move(columns.fields),
                                              std::move(columns.binary), std::move(result),
                                              inTransaction);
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
  PgResult rows = IdleLink(Use::Catalogue)->ExecParams(kTypesSql, {"{" + unknown.join(',') + "}"});
  for (int row = 0; row < PQntuples(rows.get()); ++row) {
    PostgresType type;
    type.name = PQgetvalue(rows.get(), row, 1);
    type.category = PQgetvalue(rows.get(), row, 2)[0];
    extensionTypes_.insert(QByteArray(PQgetvalue(rows.get(), row, 0)).toUInt(), type);
  }
}

}  // namespace data
