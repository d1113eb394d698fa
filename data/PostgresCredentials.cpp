#include "data/PostgresCredentials.h"

#include <QHash>

namespace data {

namespace {

// Every host and port of a cluster alias: the answer belongs to the whole list.
QString Key(const Alias& alias) {
  return QStringList{alias.Name, alias.Host, alias.PortText(), alias.Database}.join(
      QChar(0x1f));
}

QHash<QString, PostgresCredential>& Store() {
  static QHash<QString, PostgresCredential> store;
  return store;
}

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
  found->password.fill(QChar(0));
  Store().erase(found);
}

}  // namespace data
