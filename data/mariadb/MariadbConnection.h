// A MariaDB (or MySQL) database opened through an alias. Statements and catalogue reads go to
// an idle link; a streaming result keeps its link to itself, and another link opens (with
// the login that opened the first, without asking again) only when something must run while
// a result streams.
//
// Open carries out nothing of a text whose last statement yields no result set: the server
// prepares the last statement first and says whether it has columns. The statements before
// it run as one piece in a transaction of the Open's own (a savepoint within the user's),
// undone when anything of the Open fails. The server commits on its own around data
// definition (CREATE, ALTER, DROP, ...), which no transaction can undo, so an Open text holds
// such a statement only as its last, like COMMIT; ExecSQL runs any text as written.
//
// Thread rules: as every Connection (Driver.h): one thread at a time, the one that may use the
// engine now.
#pragma once

#include "data/Driver.h"
#include "data/mariadb/MariadbCatalogue.h"
#include "data/mariadb/MariadbLink.h"
#include "data/mariadb/MariadbStatements.h"

#include <memory>
#include <optional>
#include <vector>

namespace data {

class MariadbCursor;

class MariadbConnection : public Connection {
 public:
  // Connects the first link at once, so a refused login fails here.
  MariadbConnection(const Alias& alias, const LoginPrompt& prompt);

  QStringList TableNames() override;
  TableStructure ReadStructure(const QString& tableName) override;
  QList<IndexDef> ReadIndexes(const QString& tableName) override;
  TableStructures ReadAllStructures() override;
  std::unique_ptr<Cursor> OpenCursor(const QByteArray& sql) override;
  std::int64_t Execute(const QByteArray& sql) override;
  // Follows the session's sql_mode: NO_BACKSLASH_ESCAPES makes backslash plain text.
  SqlDialect Dialect() override;
  bool InTransaction() const override;
  QString ServedBy() const override;

 private:
  std::shared_ptr<MariadbLink> IdleLink();
  // The catalogue of the alias's database, read on an idle link.
  MariadbCatalogue Catalogue();
  // Runs one statement of the user on `link`: a failure that lost the link inside the user's
  // transaction says what became of it.
  template <typename Run>
  auto UserStatement(const std::shared_ptr<MariadbLink>& link, Run run);
  std::unique_ptr<Cursor> OpenOnLink(const std::shared_ptr<MariadbLink>& link,
                                     const QString& text);
  std::unique_ptr<Cursor> OpenAfterEarlier(const std::shared_ptr<MariadbLink>& link,
                                           const QStringList& earlier, const QByteArray& last,
                                           bool described);
  // Sends the statement and makes its result set a cursor (null when it yields none); the
  // first row is read ahead.
  std::unique_ptr<MariadbCursor> Stream(const std::shared_ptr<MariadbLink>& link,
                                        const QByteArray& sql);

  MariadbLogin login_;
  std::vector<std::shared_ptr<MariadbLink>> links_;
  std::shared_ptr<MariadbLink> lastUsed_;
  std::optional<bool> statisticsExpressions_;  // see MariadbCatalogue
};

}  // namespace data
