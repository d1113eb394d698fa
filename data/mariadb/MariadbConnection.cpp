#include "data/mariadb/MariadbConnection.h"

#include "data/Exceptions.h"
#include "data/SqlTokenizer.h"
#include "data/TransactionStatements.h"
#include "data/ZeroByteCheck.h"
#include "data/mariadb/MariadbCatalogue.h"
#include "data/mariadb/MariadbCursor.h"

#include <mysqld_error.h>

namespace data {

namespace {

// Added to the failure of a statement that met a lost link inside the user's transaction: the
// link connects again for the next statement, outside any transaction.
const char* const kLostTransaction =
    "The connection was lost: the open transaction was rolled back by the server, and"
    " statements now run in autocommit.";

struct Description {
  bool prepared = false;
  bool yieldsRows = false;
  unsigned error = 0;
  QString failure;  // the server's words when it could not prepare the statement
};

// Whether a statement yields a result set, told by its first word: for a statement the server
// cannot prepare before the statements ahead of it have run (it reads a table they create).
bool YieldsRowsByWord(const QString& statement, SqlDialect dialect) {
  static const QStringList kRowWords = {"SELECT", "WITH",  "SHOW",  "DESCRIBE", "DESC",
                                        "EXPLAIN", "VALUES", "TABLE", "HELP"};
  SqlTokenizer tokens(statement, dialect);
  const SqlToken first = tokens.NextSignificant();
  if (first.IsPunct(statement, '(')) return true;
  return first.kind == SqlToken::Word &&
         kRowWords.contains(first.Text(statement).toString().toUpper());
}

// Whether the statement yields a result set, by the server's own preparation of it (nothing
// runs). A statement of a kind the server cannot prepare at all is told by its first word.
Description Describe(MariadbLink& link, const QByteArray& sql, SqlDialect dialect) {
  link.EnsureOpen();
  Description description;
  MYSQL_STMT* statement = mysql_stmt_init(link.Handle());
  if (!statement) throw std::bad_alloc();
  if (mysql_stmt_prepare(statement, sql.constData(), static_cast<unsigned long>(sql.size())) == 0) {
    description.prepared = true;
    description.yieldsRows = mysql_stmt_field_count(statement) > 0;
  } else {
    description.error = mysql_stmt_errno(statement);
    description.failure = QString::fromUtf8(mysql_stmt_error(statement));
  }
  mysql_stmt_close(statement);
  if (description.error == ER_UNSUPPORTED_PS) {
    description.prepared = true;
    description.yieldsRows = YieldsRowsByWord(QString::fromUtf8(sql), dialect);
  }
  return description;
}

QString Piece(const QString& text, const MariadbStatement& statement) {
  return text.mid(statement.start, statement.end - statement.start);
}

// The earlier statements of an Open run as a piece that a failure undoes; the server commits
// around data definition, which nothing undoes, so such a statement may only come last.
void RefuseImplicitCommits(const QStringList& earlier, SqlDialect dialect) {
  for (const QString& statement : earlier) {
    const QString name = ImplicitCommitName(statement, dialect);
    if (!name.isEmpty()) {
      throw EDatabaseError(QStringLiteral("A text that returns a result set cannot hold %1: the"
                                          " server commits it at once; run %1 on its own")
                               .arg(name));
    }
  }
}

}  // namespace

MariadbConnection::MariadbConnection(const Alias& alias, const LoginPrompt& prompt)
    : login_(alias, prompt) {
  links_.push_back(std::make_shared<MariadbLink>(login_));
  // Later links log in as the first one did, without asking again.
  login_ = links_.back()->Login();
  lastUsed_ = links_.back();
}

template <typename Run>
auto MariadbConnection::UserStatement(const std::shared_ptr<MariadbLink>& link, Run run) {
  const bool inTransaction = link->InUserTransaction();
  try {
    return run();
  } catch (const EDBEngineError& failure) {
    if (!inTransaction || !link->Lost()) throw;
    throw EConnectionLost(failure.Message + "\n" + kLostTransaction);
  }
}

// The user's transaction continues where it began; otherwise any link no result holds.
std::shared_ptr<MariadbLink> MariadbConnection::IdleLink() {
  std::shared_ptr<MariadbLink> found;
  for (const std::shared_ptr<MariadbLink>& link : links_) {
    if (link->held) continue;
    if (link->InUserTransaction()) {
      found = link;
      break;
    }
    if (!found) found = link;
  }
  if (!found) {
    links_.push_back(std::make_shared<MariadbLink>(login_));
    found = links_.back();
  }
  lastUsed_ = found;
  return found;
}

bool MariadbConnection::InTransaction() const {
  for (const std::shared_ptr<MariadbLink>& link : links_)
    if (link->InUserTransaction()) return true;
  return false;
}

QString MariadbConnection::ServedBy() const {
  if (!lastUsed_ || lastUsed_->Lost()) return QString();
  const char* host = nullptr;
  unsigned int port = 0;
  mariadb_get_infov(lastUsed_->Handle(), MARIADB_CONNECTION_HOST, &host);
  mariadb_get_infov(lastUsed_->Handle(), MARIADB_CONNECTION_PORT, &port);
  const QString name = QString::fromUtf8(host ? host : "");
  return (name.contains(':') ? "[" + name + "]" : name) + ":" + QString::number(port);
}

SqlDialect MariadbConnection::Dialect() { return IdleLink()->Dialect(); }

MariadbCatalogue MariadbConnection::Catalogue() {
  return MariadbCatalogue(*IdleLink(), login_.AliasOf().Database, &statisticsExpressions_);
}

QStringList MariadbConnection::TableNames() {
  return Catalogue().TableNames();
}

TableStructure MariadbConnection::ReadStructure(const QString& tableName) {
  return Catalogue().ReadStructure(tableName);
}

QList<IndexDef> MariadbConnection::ReadIndexes(const QString& tableName) {
  return Catalogue().ReadIndexes(tableName);
}

TableStructures MariadbConnection::ReadAllStructures() {
  return Catalogue().ReadAllStructures();
}

std::int64_t MariadbConnection::Execute(const QByteArray& sql) {
  const std::shared_ptr<MariadbLink> link = IdleLink();
  return UserStatement(link, [&] {
    const QString text = QString::fromUtf8(sql);
    RefuseZeroByte(text);
    const SqlDialect dialect = link->Dialect();
    const QList<MariadbStatement> statements = SplitMariadbStatements(text, dialect);
    RefuseClientCommands(text, statements, dialect);
    std::int64_t changed = 0;
    for (const MariadbStatement& statement : statements)
      changed += link->Run(Piece(text, statement).toUtf8());
    return changed;
  });
}

std::unique_ptr<Cursor> MariadbConnection::OpenCursor(const QByteArray& sql) {
  const std::shared_ptr<MariadbLink> link = IdleLink();
  return UserStatement(link, [&] { return OpenOnLink(link, QString::fromUtf8(sql)); });
}

std::unique_ptr<Cursor> MariadbConnection::OpenOnLink(const std::shared_ptr<MariadbLink>& link,
                                                      const QString& text) {
  // The server would take the zero byte as text, but the statements around it would run in
  // pieces: the text is refused whole, as on the other engines.
  RefuseZeroByte(text);
  const SqlDialect dialect = link->Dialect();
  const QList<MariadbStatement> statements = SplitMariadbStatements(text, dialect);
  RefuseClientCommands(text, statements, dialect);
  if (statements.isEmpty()) return nullptr;
  QStringList earlier;
  QList<QStringView> earlierViews;
  for (qsizetype i = 0; i + 1 < statements.size(); ++i) {
    earlier << Piece(text, statements[i]);
    earlierViews << QStringView(text).mid(statements[i].start,
                                          statements[i].end - statements[i].start);
  }
  RefuseTransactionStatements(earlierViews, dialect);
  const QByteArray last = Piece(text, statements.last()).toUtf8();
  const Description alone = Describe(*link, last, dialect);
  if (alone.prepared && !alone.yieldsRows) return nullptr;
  if (earlier.isEmpty()) {
    if (!alone.prepared) throw EDBEngineError(alone.failure);
    return Stream(link, last);
  }
  // A last statement that reads what the earlier ones make yields no result set by its word:
  // nothing runs, whatever the earlier statements are.
  if (!alone.prepared && !YieldsRowsByWord(QString::fromUtf8(last), dialect)) return nullptr;
  RefuseImplicitCommits(earlier, dialect);
  return OpenAfterEarlier(link, earlier, last, alone.prepared);
}

// The earlier statements run in a transaction of the Open's own (a savepoint inside the
// user's); when the last statement yields no result set after all, or anything fails on the
// way, all of it is rolled back. Otherwise the cursor commits the Open's own transaction
// when the result ends; inside the user's transaction the savepoint simply stays (the next
// Open's replaces it).
std::unique_ptr<Cursor> MariadbConnection::OpenAfterEarlier(
    const std::shared_ptr<MariadbLink>& link, const QStringList& earlier, const QByteArray& last,
    bool described) {
  const bool own = !link->InUserTransaction();
  link->Run(own ? "START TRANSACTION" : "SAVEPOINT brodex_open");
  link->ownTransaction = own;
  const auto undo = [&link, own] {
    link->ownTransaction = false;
    if (link->Lost()) return;
    link->Run(own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT brodex_open");
  };
  try {
    for (const QString& statement : earlier) link->Run(statement.toUtf8());
    if (!described) {
      const Description description = Describe(*link, last, link->Dialect());
      if (!description.prepared) throw EDBEngineError(description.failure);
      if (!description.yieldsRows) {
        undo();
        return nullptr;
      }
    }
    std::unique_ptr<MariadbCursor> cursor = Stream(link, last);
    if (!cursor) {
      undo();
      return nullptr;
    }
    if (own) cursor->TakeTransaction();
    return cursor;
  } catch (...) {
    try {
      undo();
    } catch (const EDBEngineError&) {
      // The first failure is the one to report.
    }
    throw;
  }
}

std::unique_ptr<MariadbCursor> MariadbConnection::Stream(const std::shared_ptr<MariadbLink>& link,
                                                         const QByteArray& sql) {
  const bool unbuffered = !link->InUserTransaction() || link->ownTransaction;
  link->Send(sql);
  MYSQL* handle = link->Handle();
  MYSQL_RES* result = unbuffered ? mysql_use_result(handle) : mysql_store_result(handle);
  if (!result) {
    if (mysql_errno(handle) != 0) link->RaiseFailure();
    return nullptr;
  }
  auto cursor = std::make_unique<MariadbCursor>(link, result, unbuffered);
  cursor->ReadAhead();
  return cursor;
}

}  // namespace data
