#include "data/postgres/PostgresCredentials.h"

#include <QHash>
#include <QStringList>

namespace data {

namespace {

// Where the alias points (every host and port of a cluster), one list item per part, so no two
// places share a key whatever characters their names hold.
QStringList Key(const Alias& alias) {
  return {alias.Host, alias.PortText(), alias.Database, alias.User};
}

QHash<QStringList, PostgresCredential>& Store() {
  static QHash<QStringList, PostgresCredential> store;
  return store;
}

void Wipe(PostgresCredential& credential) { credential.password.fill(QChar(0)); }

}  // namespace

std::optional<PostgresCredential> PostgresCredentials::Find(const Alias& alias) {
  const auto found = Store().constFind(Key(alias));
  if (found == Store().constEnd()) return std::nullopt;
  return found.value();
}

void PostgresCredentials::Remember(const Alias& alias, const PostgresCredential& credential) {
  Store().insert(Key(alias), credential);
}

void PostgresCredentials::Forget(const Alias& alias) {
  auto found = Store().find(Key(alias));
  if (found == Store().end()) return;
  Wipe(*found);
  Store().erase(found);
}

void PostgresCredentials::ForgetAll() {
  for (PostgresCredential& credential : Store()) Wipe(credential);
  Store().clear();
}

}  // namespace data
