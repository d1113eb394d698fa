// Opening libpq connections for one alias. The alias's values go to PQconnectdbParams as
// separate keywords with expand_dbname off, so no value can carry a connection string of its
// own. When the server asks for a password that libpq finds nowhere (.pgpass, PGPASSFILE),
// the login prompt asks the user; the answer that worked is kept in memory for the rest of
// the run (PostgresCredentials, by where the alias points) and never leaves the process.
#pragma once

#include "data/Alias.h"
#include "data/Driver.h"

#include <libpq-fe.h>

namespace data {

class PostgresLogin {
 public:
  PostgresLogin(Alias alias, LoginPrompt prompt);

  // A new open connection. Raises EDBEngineError with the engine's message, or
  // EDatabaseError "Login cancelled" when the user cancels the prompt.
  PGconn* Connect();
  // What a link of this alias keeps for connecting again (PQreset): the statement time-out
  // to SET and the seconds an attempt may take over all hosts.
  int StatementTimeout() const { return alias_.StatementTimeout; }
  int ConnectTimeout() const;

 private:
  PGconn* Attempt(const QString& user, const QString& password) const;
  PGconn* PromptAndRetry(PGconn* refused);

  Alias alias_;
  LoginPrompt prompt_;
};

}  // namespace data
