// A PostgreSQL database opened through an alias. Statements and catalogue reads go to an idle
// link; an open result keeps its link to itself, and a second link opens (with the credentials
// that opened the first, without asking again) only when something must run while a result is
// open. A query becomes a server-side cursor, so closing it half read is cheap; what cannot be
// a cursor streams in single-row mode. Opening a text whose last statement yields no result set
// carries out nothing of it.
//
// Thread rules: as every Connection (Driver.h): one thread at a time, the one that may use the
// engine now. Its links and their states are that thread's (PostgresLink.h).
#pragma once

#include "data/Driver.h"
#include "data/postgres/PostgresLink.h"
#include "data/postgres/PostgresLogin.h"
#include "data/postgres/PostgresStatements.h"
#include "data/postgres/PostgresTypes.h"

#include <QHash>
#include <QVector>
#include <memory>
#include <vector>

namespace data {

class PostgresConnection : public Connection {
 public:
  // Connects the first link at once, so a refused login fails here.
  PostgresConnection(const Alias& alias, const LoginPrompt& prompt);

  QStringList TableNames() override;
  TableStructure ReadStructure(const QString& tableName) override;
  QList<IndexDef> ReadIndexes(const QString& tableName) override;
  TableStructures ReadAllStructures() override;
  std::unique_ptr<StructureStream> StreamStructures(const QStringList& tableNames) override;
  std::unique_ptr<Cursor> OpenCursor(const QByteArray& sql) override;
  std::int64_t Execute(const QByteArray& sql) override;
  // Follows the statement link's standard_conforming_strings, which a SET may have changed.
  SqlDialect Dialect() override;
  QString ServedBy() const override;
  QList<ServerNotice> TakeNotices() override;
  bool InTransaction() const override;

 private:
  enum class Use { Statement, Catalogue };
  std::shared_ptr<PostgresLink> IdleLink(Use use);
  std::shared_ptr<PostgresLink> NewLink();
  std::shared_ptr<PostgresLink> FindIdleLink(Use use);
  struct Columns {
    QList<FieldDef> fields;
    QVector<bool> binary;  // bytea columns
  };
  std::unique_ptr<Cursor> OpenOnIdleLink(const std::shared_ptr<PostgresLink>& link,
                                         const QByteArray& sql);
  // Raises EDatabaseError when a statement before the text's last begins, ends or marks a
  // transaction (see TransactionStatements.h).
  static void RefuseTransactionStatementsBeforeLast(const QString& text,
                                                    const QList<StatementSpan>& statements);
  // `described`: the last statement was prepared and yields a result set.
  std::unique_ptr<Cursor> OpenAfterEarlier(const std::shared_ptr<PostgresLink>& link,
                                           const QByteArray& earlier, const QByteArray& last,
                                           bool described);
  std::unique_ptr<Cursor> OpenOnLink(const std::shared_ptr<PostgresLink>& link,
                                     const QByteArray& sql);
  // REQUIRES: the link is in a transaction block.
  std::unique_ptr<Cursor> DeclareInTransaction(const std::shared_ptr<PostgresLink>& link,
                                               const QByteArray& sql, bool ownTransaction);
  std::unique_ptr<Cursor> MakeServerCursor(const std::shared_ptr<PostgresLink>& link,
                                           PgResult first, bool ownTransaction);
  std::unique_ptr<Cursor> OpenStreaming(const std::shared_ptr<PostgresLink>& link,
                                        const QByteArray& sql);
  // Runs one statement of the user on `link`: notices of earlier work are dropped first, and a
  // failure that lost the link inside the user's transaction says what became of it.
  template <typename Run>
  auto UserStatement(const std::shared_ptr<PostgresLink>& link, Run run);
  Columns ReadColumns(const PGresult* first);
  PostgresType ColumnType(const PGresult* result, int column);
  void LookUpTypes(const PGresult* result);

  PostgresLogin login_;
  std::vector<std::shared_ptr<PostgresLink>> links_;
  std::shared_ptr<PostgresLink> lastUsed_;  // the link of the latest statement or catalogue read
  QHash<Oid, PostgresType> extensionTypes_;  // types of extensions met in results, by OID
};

}  // namespace data
