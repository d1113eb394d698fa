// One session for the program. Connections are opened on first use of an alias and kept
// until CloseDatabases. The session keeps no password: the driver remembers what the user typed
// by where the alias points, so the prompt appears once per server, database and user, and an
// alias pointed elsewhere asks again.
#include "data/Session.h"

#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/LongWork.h"
#include "data/ThreadRules.h"

#include <QRegularExpression>

namespace data {
namespace {

bool MatchesPattern(const QString& name, const QString& pattern) {
  if (pattern.isEmpty() || pattern == "*" || pattern == "*.*") return true;
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
  return re.match(name).hasMatch();
}

}  // namespace

Session::Session() = default;
Session::~Session() = default;

Session& Session::Default() {
  static Session session;
  return session;
}

AliasRegistry& Session::Aliases() {
  if (!registry_) {
    const QString path = registryPath_.isEmpty() ? AliasRegistry::DefaultPath() : registryPath_;
    registry_ = std::make_unique<AliasRegistry>(path, AliasRegistry::SampleDatabaseFor(path));
  }
  return *registry_;
}

void Session::SetRegistryPath(const QString& path) {
  CloseDatabases();
  registryPath_ = path;
  registry_.reset();
}

void Session::GetAliasNames(QStringList& list) {
  const QStringList names = Aliases().Names();
  list = names;
}

void Session::GetTableNames(const QString& alias, const QString& pattern, bool extensions,
                            bool systemTables, QStringList& list) {
  // Neither engine gives tables an extension, and system objects are never listed.
  Q_UNUSED(extensions);
  Q_UNUSED(systemTables);
  QStringList names;
  Connection& connection = OpenDatabase(alias);  // "Connecting to ..." while that lasts
  RunLongWork(QString("Reading the tables of %1").arg(alias), [&] {
    for (const QString& name : connection.TableNames())
      if (MatchesPattern(name, pattern)) names << name;
  });
  list = names;
}

Connection& Session::OpenDatabase(const QString& alias) {
  RequireEngineThread("Session::OpenDatabase");
  const QString key = alias.toLower();
  if (auto found = connections_.constFind(key); found != connections_.constEnd()) return **found;
  std::shared_ptr<Connection> connection = ConnectApart(alias);
  connections_.insert(key, connection);
  return *connection;
}

std::unique_ptr<Connection> Session::ConnectApart(const QString& alias) {
  const Alias definition = Aliases().Find(alias);
  const LoginPrompt prompt = WindowThreadPrompt();
  std::unique_ptr<Connection> connection;
  RunLongWork(QString("Connecting to %1").arg(definition.Name),
              [&] { connection = ConnectAlias(definition, prompt); });
  return connection;
}

// Passwords are the driver's business: it keeps what was typed by where the alias points.
// The driver asks from the thread that connects; the dialog belongs to the window thread.
LoginPrompt Session::WindowThreadPrompt() {
  if (!prompt_) return LoginPrompt();
  return [this](const QString& name, QString& user, QString& password) {
    bool answered = false;
    RunOnWindowThread([&] { answered = prompt_(name, user, password); });
    return answered;
  };
}

QString Session::ServedBy(const QString& alias) const {
  const auto found = connections_.constFind(alias.toLower());
  return found == connections_.constEnd() ? QString() : (*found)->ServedBy();
}

QList<ServerNotice> Session::TakeNotices(const QString& alias) {
  const auto found = connections_.constFind(alias.toLower());
  return found == connections_.constEnd() ? QList<ServerNotice>() : (*found)->TakeNotices();
}

bool Session::InTransaction(const QString& alias) const {
  const auto found = connections_.constFind(alias.toLower());
  return found != connections_.constEnd() && (*found)->InTransaction();
}

void Session::CloseDatabases() { connections_.clear(); }

}  // namespace data
