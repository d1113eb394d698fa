// Opening connections to a MariaDB or MySQL server for one alias. The connector reads no
// option file (~/.my.cnf and its like) unless told to, and it is never told: the alias holds
// everything the connection uses. Each connection speaks utf8mb4, reports rows matched (not
// only those changed) as other engines do, and refuses LOAD DATA LOCAL (a server could ask
// for any file of the user's). When the server refuses the login for want of a password, the
// login prompt asks; the answer that worked is kept in memory for the rest of the run
// (LoginCredentials) and never leaves the process.
#pragma once

#include "data/Alias.h"
#include "data/Driver.h"

#include <QString>
#include <mysql.h>

namespace data {

class MariadbLogin {
 public:
  MariadbLogin(Alias alias, LoginPrompt prompt);
  ~MariadbLogin();
  MariadbLogin(const MariadbLogin& other);
  MariadbLogin& operator=(const MariadbLogin& other);

  // A new open connection with the alias's session settings made. Raises EDBEngineError with
  // the server's message, or EDatabaseError "Login cancelled" when the user cancels.
  MYSQL* Connect();
  // The login that last worked, with its user and password fixed and no prompt: how a link
  // connects again, and how Cancel reaches the server from another thread without the store.
  MariadbLogin Pinned() const;
  const Alias& AliasOf() const { return alias_; }

 private:
  // A connection attempt; null with the server's error number and message on failure.
  MYSQL* Attempt(const QString& user, const QString& password, unsigned* error,
                 QString* message) const;
  MYSQL* PromptAndRetry();
  void Prepare(MYSQL* handle) const;
  void ApplySessionSettings(MYSQL* handle) const;

  Alias alias_;
  LoginPrompt prompt_;
  bool pinned_ = false;
  QString user_;      // what last worked (pinned: what every attempt uses)
  QString password_;
};

}  // namespace data
