#include "data/TransactionStatements.h"

#include "data/Exceptions.h"
#include "data/SqlTokenizer.h"

namespace data {
namespace {

// Words that begin such a statement on either engine whatever follows them.
constexpr const char* kLeadingWords[] = {"BEGIN", "COMMIT",    "END",    "ROLLBACK",
                                         "ABORT", "SAVEPOINT", "RELEASE"};
// Words that do so only before TRANSACTION (START TRANSACTION; PREPARE TRANSACTION, not
// PostgreSQL's PREPARE of a statement).
constexpr const char* kBeforeTransaction[] = {"START", "PREPARE"};

}  // namespace

QString TransactionStatementName(QStringView statement, SqlDialect dialect) {
  SqlTokenizer tokens(statement, dialect);
  const SqlToken first = tokens.NextSignificant();
  if (first.kind != SqlToken::Word) return QString();
  for (const char* word : kLeadingWords)
    if (first.IsWord(statement, word)) return QString::fromLatin1(word);
  const SqlToken second = tokens.NextSignificant();
  if (second.kind != SqlToken::Word || !second.IsWord(statement, "TRANSACTION")) return QString();
  for (const char* word : kBeforeTransaction)
    if (first.IsWord(statement, word)) return QString::fromLatin1(word) + " TRANSACTION";
  return QString();
}

void RefuseTransactionStatements(const QList<QStringView>& statements, SqlDialect dialect) {
  for (QStringView statement : statements) {
    const QString name = TransactionStatementName(statement, dialect);
    if (!name.isEmpty()) {
      throw EDatabaseError(
          QStringLiteral("A text that returns a result set cannot hold %1: run %1 on its own")
              .arg(name));
    }
  }
}

}  // namespace data
