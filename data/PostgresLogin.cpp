#include "data/PostgresLogin.h"

#include "data/Exceptions.h"
#include "data/PostgresCredentials.h"
#include "data/PostgresInterrupt.h"
#include "data/PostgresResult.h"

#include <QByteArray>
#include <algorithm>
#include <new>
#include <vector>

namespace data {

namespace {

// libpq's own time-out for each host; a non-blocking connect has to keep it itself.
constexpr int kConnectTimeoutSeconds = 10;

// Keyword/value arrays for PQconnectStartParams; empty values are left out so libpq's own
// defaults (socket, user name, .pgpass) apply.
class ConnectParams {
 public:
  void Add(const char* keyword, const QString& value) {
    if (value.isEmpty()) return;
    keywords_.push_back(keyword);
    values_.push_back(value.toUtf8());
  }
  // Connects without blocking in libpq, so Cancel can abandon the attempt; the time-out is
  // libpq's per host, over every host of the alias.
  PGconn* Connect(int timeoutSeconds) const {
    std::vector<const char*> keywords(keywords_);
    std::vector<const char*> values;
    for (const QByteArray& value : values_) values.push_back(value.constData());
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* connection = PQconnectStartParams(keywords.data(), values.data(), /*expand_dbname=*/0);
    if (!connection) throw std::bad_alloc();
    try {
      AwaitConnection(connection, PQconnectPoll, timeoutSeconds);
    } catch (...) {
      PQfinish(connection);
      throw;
    }
    return connection;
  }
  ~ConnectParams() {
    for (QByteArray& value : values_) value.fill('\0');  // the password among them
  }

 private:
  std::vector<const char*> keywords_;
  std::vector<QByteArray> values_;
};

}  // namespace

PostgresLogin::PostgresLogin(Alias alias, LoginPrompt prompt)
    : alias_(std::move(alias)), prompt_(std::move(prompt)) {}

int PostgresLogin::ConnectTimeout() const {
  const int hosts = static_cast<int>(alias_.Host.count(',')) + 1;
  return kConnectTimeoutSeconds * std::max(hosts, 1);
}

PGconn* PostgresLogin::Attempt(const QString& user, const QString& password) const {
  ConnectParams params;
  params.Add("host", alias_.Host);
  // Several hosts are tried in turn (with one port for all, or one each) until one is of the
  // kind target_session_attrs asks for.
  params.Add("port", alias_.Port > 0 ? alias_.PortText() : QString());
  params.Add("dbname", alias_.Database);
  params.Add("user", user);
  params.Add("password", password);
  params.Add("target_session_attrs", alias_.TargetSessionAttrs);
  params.Add("sslmode", alias_.SSLMode.isEmpty() ? QStringLiteral("prefer") : alias_.SSLMode);
  params.Add("sslrootcert", alias_.SSLRootCert);
  params.Add("connect_timeout", QString::number(kConnectTimeoutSeconds));
  params.Add("keepalives", QStringLiteral("1"));
  params.Add("keepalives_idle", QStringLiteral("60"));
  params.Add("application_name", QStringLiteral("Brodex SQL query tool"));
  params.Add("client_encoding", QStringLiteral("UTF8"));
  // No "options" (server settings at start-up): a connection pooler such as PgBouncer refuses
  // a login that carries them, and binary values are decoded in either output form anyway.
  // The statement time-out is SET on the new session instead.
  PGconn* connection = params.Connect(ConnectTimeout());
  if (PQstatus(connection) == CONNECTION_OK) {
    try {
      ApplyStatementTimeout(connection, alias_.StatementTimeout);
    } catch (...) {
      PQfinish(connection);
      throw;
    }
  }
  return connection;
}

PGconn* PostgresLogin::Connect() {
  const std::optional<PostgresCredential> remembered = PostgresCredentials::Find(alias_);
  const QString user = remembered ? remembered->user : alias_.User;
  PGconn* connection = Attempt(user, remembered ? remembered->password : QString());
  if (PQstatus(connection) == CONNECTION_OK) return connection;
  if (remembered && PQconnectionUsedPassword(connection)) PostgresCredentials::Forget(alias_);
  if (PQconnectionNeedsPassword(connection) && prompt_) return PromptAndRetry(connection);
  const QString message = PostgresConnectionMessage(connection);
  PQfinish(connection);
  throw EDBEngineError(message);
}

PGconn* PostgresLogin::PromptAndRetry(PGconn* refused) {
  PQfinish(refused);
  PostgresCredential answer{alias_.User, QString()};
  if (!prompt_(alias_.Name, answer.user, answer.password)) {
    throw EDatabaseError(QStringLiteral("Login cancelled"));
  }
  PGconn* connection = Attempt(answer.user, answer.password);
  if (PQstatus(connection) == CONNECTION_OK) {
    PostgresCredentials::Remember(alias_, answer);
  } else {
    const QString message = PostgresConnectionMessage(connection);
    PQfinish(connection);
    answer.password.fill(QChar(0));
    throw EDBEngineError(message);
  }
  answer.password.fill(QChar(0));
  return connection;
}

}  // namespace data
