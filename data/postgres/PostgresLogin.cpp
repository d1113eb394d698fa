#include "data/postgres/PostgresLogin.h"

#include "data/Exceptions.h"
#include "data/LongWork.h"
#include "data/LoginCredentials.h"
#include "data/postgres/PostgresInterrupt.h"
#include "data/postgres/PostgresResult.h"

#include <QByteArray>
#include <QStringList>
#include <new>
#include <vector>

namespace data {

namespace {

// Keyword/value arrays for PQconnectStartParams; empty values are left out so libpq's own
// defaults (socket, user name, .pgpass) apply.
class ConnectParams {
 public:
  void Add(const char* keyword, const QString& value) {
    if (value.isEmpty()) return;
    keywords_.push_back(keyword);
    values_.push_back(value.toUtf8());
  }
  // Connects without blocking in libpq, so Cancel can abandon the attempt; libpq leaves the
  // deadline to such a caller.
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

bool Cancelled() { return LongWork::Current() && LongWork::Current()->Cancelled(); }

// Among several hosts, the one that kept quiet is named as libpq names the ones it refuses.
QString SilentHostMessage(const PostgresHost& host, const QString& reason) {
  return QString("connection to server \"%1\", port %2 failed: %3")
      .arg(host.host, host.port, reason);
}

// prefer-standby takes a standby from anywhere in the list before any server: one pass for
// each, as libpq walks its list twice.
QStringList TargetPasses(const QString& target) {
  if (target == "prefer-standby") return {QStringLiteral("standby"), QStringLiteral("any")};
  return {target};
}

}  // namespace

PostgresLogin::PostgresLogin(Alias alias, LoginPrompt prompt)
    : alias_(std::move(alias)), prompt_(std::move(prompt)) {}

PGconn* PostgresLogin::AttemptHost(const PostgresHost& host, const QString& target,
                                   const QString& user, const QString& password) const {
  ConnectParams params;
  params.Add("host", host.host);
  params.Add("port", host.port);
  params.Add("dbname", alias_.Database);
  params.Add("user", user);
  params.Add("password", password);
  params.Add("target_session_attrs", target);
  params.Add("sslmode", alias_.SSLMode.isEmpty() ? QStringLiteral("prefer") : alias_.SSLMode);
  params.Add("sslrootcert", alias_.SSLRootCert);
  params.Add("connect_timeout", QString::number(alias_.ConnectTimeout));
  params.Add("keepalives", QStringLiteral("1"));
  params.Add("keepalives_idle", QStringLiteral("60"));
  params.Add("application_name", QStringLiteral("Brodex SQL query tool"));
  params.Add("client_encoding", QStringLiteral("UTF8"));
  // No "options" (server settings at start-up): a connection pooler such as PgBouncer refuses
  // a login that carries them, and binary values are decoded in either output form anyway.
  // The statement time-out goes with each statement instead.
  return params.Connect(alias_.ConnectTimeout);
}

PGconn* PostgresLogin::Attempt(const QString& user, const QString& password, QString* failure,
                               QList<qsizetype>* silent) const {
  const QList<PostgresHost> hosts = PostgresHostsOf(alias_);
  QStringList reasons;
  PGconn* kept = nullptr;
  const auto keep = [&kept](PGconn* refused) {
    if (kept && PQconnectionNeedsPassword(kept)) return PQfinish(refused);
    PQfinish(kept);
    kept = refused;
  };
  for (const QString& target : TargetPasses(alias_.TargetSessionAttrs)) {
    for (qsizetype i = 0; i < hosts.size(); ++i) {
      if (silent->contains(i)) {
        if (hosts.size() > 1) reasons << SilentHostMessage(hosts[i], QStringLiteral("no answer"));
        continue;
      }
      PGconn* connection = nullptr;
      try {
        connection = AttemptHost(hosts[i], target, user, password);
      } catch (const EDBEngineError& timedOut) {
        if (Cancelled()) {
          PQfinish(kept);
          throw;
        }
        reasons << (hosts.size() > 1 ? SilentHostMessage(hosts[i], timedOut.Message)
                                     : timedOut.Message);
        *silent << i;
        continue;
      }
      if (PQstatus(connection) == CONNECTION_OK) {
        PQfinish(kept);
        return connection;
      }
      reasons << PostgresConnectionMessage(connection);
      keep(connection);
      // As libpq does: a server that wants a password ends the walk, so the prompt comes
      // before the other hosts are asked.
      if (PQconnectionNeedsPassword(kept)) break;
    }
    if (kept && PQconnectionNeedsPassword(kept)) break;
  }
  reasons.removeDuplicates();
  *failure = reasons.join('\n');
  if (!kept) {
    // Every host was silent: there is no libpq failure to hand back, only the reasons.
    throw EDBEngineError(*failure);
  }
  return kept;
}

PGconn* PostgresLogin::Connect() {
  const std::optional<LoginCredential> remembered = LoginCredentials::Find(alias_);
  const QString user = remembered ? remembered->user : alias_.User;
  QString failure;
  QList<qsizetype> silent;
  PGconn* connection =
      Attempt(user, remembered ? remembered->password : QString(), &failure, &silent);
  if (PQstatus(connection) == CONNECTION_OK) return connection;
  // A refused answer is forgotten so the prompt asks again. Connecting again without a prompt
  // keeps it: a host of the wrong kind (a standby not yet promoted) also fails after the
  // password was sent, and the answer is what the promoted server will want.
  if (remembered && prompt_ && PQconnectionUsedPassword(connection))
    LoginCredentials::Forget(alias_);
  if (PQconnectionNeedsPassword(connection) && prompt_) return PromptAndRetry(connection, silent);
  PQfinish(connection);
  throw EDBEngineError(failure);
}

PGconn* PostgresLogin::PromptAndRetry(PGconn* refused, QList<qsizetype> silent) {
  PQfinish(refused);
  LoginCredential answer{alias_.User, QString()};
  if (!prompt_(alias_.Name, answer.user, answer.password)) {
    throw EDatabaseError(QStringLiteral("Login cancelled"));
  }
  QString failure;
  PGconn* connection = nullptr;
  try {
    connection = Attempt(answer.user, answer.password, &failure, &silent);
  } catch (...) {
    answer.password.fill(QChar(0));
    throw;
  }
  if (PQstatus(connection) == CONNECTION_OK) {
    LoginCredentials::Remember(alias_, answer);
  } else {
    PQfinish(connection);
    answer.password.fill(QChar(0));
    throw EDBEngineError(failure);
  }
  answer.password.fill(QChar(0));
  return connection;
}

}  // namespace data
