#include "data/LoginCredentials.h"

#include <QHash>
#include <QStringList>

namespace data {

namespace {

// Where the alias points (every host and port of a cluster), one list item per part, so no two
// places share a key whatever characters their names hold.
// The driver is part of it: the same host, port and user may mean another account on another
// engine.
QStringList Key(const Alias& alias) {
  return {alias.Driver.toUpper(), alias.Host, alias.PortText(), alias.Database, alias.User};
}

QHash<QStringList, LoginCredential>& Store() {
  static QHash<QStringList, LoginCredential> store;
  return store;
}

void Wipe(LoginCredential& credential) { credential.password.fill(QChar(0)); }

}  // namespace

std::optional<LoginCredential> LoginCredentials::Find(const Alias& alias) {
  const auto found = Store().constFind(Key(alias));
  if (found == Store().constEnd()) return std::nullopt;
  return found.value();
}

void LoginCredentials::Remember(const Alias& alias, const LoginCredential& credential) {
  Store().insert(Key(alias), credential);
}

void LoginCredentials::Forget(const Alias& alias) {
  auto found = Store().find(Key(alias));
  if (found == Store().end()) return;
  Wipe(*found);
  Store().erase(found);
}

void LoginCredentials::ForgetAll() {
  for (LoginCredential& credential : Store()) Wipe(credential);
  Store().clear();
}

}  // namespace data
