/*
 * Connects to the server with an alias's settings and the user name and password found for it.
 * Connect takes remembered credentials unless the login is pinned, tries once, and on an
 * access-denied failure with a prompt forgets the remembered password, asks, retries, and
 * remembers what worked. Pinned copies drop the prompt and keep the user and password that
 * succeeded, so later links log in the same way without asking. Each connection gets the same
 * options, TLS mode and session statement time-out; the held password is overwritten with zeros on
 * assignment and destruction.
 */
#include "data/mariadb/MariadbLogin.h"

#include "data/Exceptions.h"
#include "data/LoginCredentials.h"

#include <QByteArray>
#include <mysqld_error.h>

namespace data {

namespace {

// The alias's --ssl-mode, in the connector's terms. "preferred" asks for TLS and goes on
// without it when the server has none; "required" insists; the two verify modes check the
// server's certificate against the alias's root certificate (verify-full its host name too).
void ApplySslMode(MYSQL* handle, const Alias& alias) {
  // An alias with no mode counts as preferred, so TLS is tried by default.
  const QString mode = alias.SSLMode.isEmpty() ? QStringLiteral("preferred") : alias.SSLMode;
  if (mode == "disabled") return;
  const QByteArray ca = alias.SSLRootCert.toUtf8();
  // With no root certificate the CA is passed as null rather than as an empty path.
  mysql_ssl_set(handle, nullptr, nullptr, ca.isEmpty() ? nullptr : ca.constData(), nullptr,
                nullptr);
  // Every mode other than preferred (disabled has already returned) refuses a connection without
  // TLS.
  const my_bool enforce = mode != "preferred";
  mysql_optionsv(handle, MYSQL_OPT_SSL_ENFORCE, &enforce);
  const my_bool verifyHost = mode == "verify-full";
  mysql_optionsv(handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verifyHost);
}

// Overwrites the characters in place, keeping the length, so the old password does not stay
// readable in memory.
void Wipe(QString& password) { password.fill(QChar(0)); }

}  // namespace

MariadbLogin::MariadbLogin(Alias alias, LoginPrompt prompt)
    : alias_(std::move(alias)), prompt_(std::move(prompt)), user_(alias_.User) {}

MariadbLogin::MariadbLogin(const MariadbLogin& other)
    : alias_(other.alias_),
      prompt_(other.prompt_),
      pinned_(other.pinned_),
      user_(other.user_),
      password_(other.password_) {}

// The self-check matters: wiping first would erase the very password about to be copied.
MariadbLogin& MariadbLogin::operator=(const MariadbLogin& other) {
  if (this == &other) return *this;
  Wipe(password_);
  alias_ = other.alias_;
  prompt_ = other.prompt_;
  pinned_ = other.pinned_;
  user_ = other.user_;
  password_ = other.password_;
  return *this;
}

MariadbLogin::~MariadbLogin() { Wipe(password_); }

// A pinned login never prompts and never consults the credential store, so it reconnects with
// exactly the user and password this login holds.
MariadbLogin MariadbLogin::Pinned() const {
  MariadbLogin pinned(*this);
  pinned.prompt_ = nullptr;
  pinned.pinned_ = true;
  return pinned;
}

void MariadbLogin::Prepare(MYSQL* handle) const {
  const unsigned timeout = static_cast<unsigned>(alias_.ConnectTimeout);
  mysql_optionsv(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  mysql_optionsv(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // Zero turns off LOAD DATA LOCAL INFILE, so the server cannot ask for the client's files.
  const unsigned noLocalFiles = 0;
  mysql_optionsv(handle, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
  mysql_optionsv(handle, MYSQL_OPT_CONNECT_ATTR_ADD, "program_name", "Brodex SQL query tool");
  ApplySslMode(handle, alias_);
}

MYSQL* MariadbLogin::Attempt(const QString& user, const QString& password, unsigned* error,
                             QString* message) const {
  MYSQL* handle = mysql_init(nullptr);
  if (!handle) throw std::bad_alloc();
  Prepare(handle);
  const QByteArray host = alias_.Host.toUtf8(), name = user.toUtf8(),
                   database = alias_.Database.toUtf8();
  // Not const so its bytes can be zeroed once the connect call has used them.
  QByteArray secret = password.toUtf8();
  // CLIENT_FOUND_ROWS: an UPDATE counts the rows it matched, as SQLite and PostgreSQL do.
  MYSQL* connected = mysql_real_connect(
      handle, host.isEmpty() ? nullptr : host.constData(), name.constData(), secret.constData(),
      database.isEmpty() ? nullptr : database.constData(), static_cast<unsigned>(alias_.Port),
      nullptr, CLIENT_FOUND_ROWS);
  // Zeroed whether the connect succeeded or failed.
  secret.fill('\0');
  if (connected) return handle;
  *error = mysql_errno(handle);
  *message = QString::fromUtf8(mysql_error(handle));
  mysql_close(handle);
  return nullptr;
}

// The alias's statement time-out, by the server's own limit: MariaDB's max_statement_time
// (seconds), else MySQL's max_execution_time (milliseconds, and for SELECT only).
void MariadbLogin::ApplySessionSettings(MYSQL* handle) const {
  // A time-out of zero or less leaves the server's own limit in place.
  if (alias_.StatementTimeout <= 0) return;
  const QByteArray mariadb =
      "SET SESSION max_statement_time = " + QByteArray::number(alias_.StatementTimeout);
  if (mysql_query(handle, mariadb.constData()) == 0) return;
  const QByteArray mysql =
      "SET SESSION max_execution_time = " + QByteArray::number(alias_.StatementTimeout * 1000);
  if (mysql_query(handle, mysql.constData()) == 0) return;
  const QString message = QString::fromUtf8(mysql_error(handle));
  // The handle is closed before raising, so a setting neither server accepts fails the whole
  // connect.
  mysql_close(handle);
  throw EDBEngineError(message);
}

MYSQL* MariadbLogin::Connect() {
  // An unpinned login refreshes user and password from the store on each connect.
  if (!pinned_) {
    if (const std::optional<LoginCredential> remembered = LoginCredentials::Find(alias_)) {
      user_ = remembered->user;
      password_ = remembered->password;
    }
  }
  unsigned error = 0;
  QString message;
  MYSQL* handle = Attempt(user_, password_, &error, &message);
  // Only an access-denied failure with a prompt leads to asking; any other failure, or no prompt,
  // raises the server's message.
  if (!handle && error == ER_ACCESS_DENIED_ERROR && prompt_) {
    // An empty password came from no store or prompt, so there is nothing remembered to forget.
    if (!password_.isEmpty()) LoginCredentials::Forget(alias_);
    handle = PromptAndRetry();
  } else if (!handle) {
    throw EDBEngineError(message);
  }
  ApplySessionSettings(handle);
  return handle;
}

MYSQL* MariadbLogin::PromptAndRetry() {
  QString user = alias_.User, password;
  if (!prompt_(alias_.Name, user, password)) {
    Wipe(password);
    throw EDatabaseError(QStringLiteral("Login cancelled"));
  }
  unsigned error = 0;
  QString message;
  MYSQL* handle = Attempt(user, password, &error, &message);
  if (!handle) {
    Wipe(password);
    throw EDBEngineError(message);
  }
  // Credentials are remembered only after they have logged in.
  LoginCredentials::Remember(alias_, LoginCredential{user, password});
  Wipe(password_);
  user_ = user;
  password_ = password;
  Wipe(password);
  return handle;
}

}  // namespace data
