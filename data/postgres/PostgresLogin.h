// Opening libpq connections for one alias. The alias's values go to PQconnectStartParams as
// separate keywords with expand_dbname off, so no value can carry a connection string of its
// own. The hosts of a cluster alias are tried one at a time, each with the alias's connect
// time-out of its own (PostgresHosts.h says why), until one of the kind the alias asks for
// answers. When the server asks for a password that libpq finds nowhere (.pgpass,
// PGPASSFILE), the login prompt asks the user; the answer that worked is kept in memory for
// the rest of the run (LoginCredentials, by where the alias points) and never leaves the
// process.
#pragma once

#include "data/Alias.h"
#include "data/Driver.h"
#include "data/postgres/PostgresHosts.h"

#include <libpq-fe.h>

namespace data {

class PostgresLogin {
 public:
  PostgresLogin(Alias alias, LoginPrompt prompt);

  // A new open connection. Raises EDBEngineError with the engine's message, or
  // EDatabaseError "Login cancelled" when the user cancels the prompt.
  PGconn* Connect();
  // The same login without a prompt: how a link that lost its server connects again (with the
  // answer given at the start, which is remembered).
  PostgresLogin WithoutPrompt() const { return PostgresLogin(alias_, LoginPrompt()); }
  // Seconds a statement of the user may run; 0 for no limit.
  int StatementTimeout() const { return alias_.StatementTimeout; }

 private:
  // The first host's connection that opened, or the failure that tells most (one that asks
  // for a password), with every host's reason in `failure`. Hosts in `silent` (by their place
  // in the list) are passed over, and those that do not answer in time are added: the retry
  // after the login prompt does not wait for them again.
  PGconn* Attempt(const QString& user, const QString& password, QString* failure,
                  QList<qsizetype>* silent) const;
  // One host, with `target` as its target_session_attrs. Raises when the host does not
  // answer within the connect time-out, or the user cancels.
  PGconn* AttemptHost(const PostgresHost& host, const QString& target, const QString& user,
                      const QString& password) const;
  PGconn* PromptAndRetry(PGconn* refused, QList<qsizetype> silent);

  Alias alias_;
  LoginPrompt prompt_;
};

}  // namespace data
