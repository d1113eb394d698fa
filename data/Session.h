// The engine's default session: the alias registry and the open connections, one per alias.
// A connection is kept while the program uses its alias, so the login prompt appears at most
// once per alias and run.
//
// Thread rules: not thread-safe. Used by one thread at a time: the window thread, or the
// worker while the window thread waits for its long work (a job opens the connection it
// needs there). The members that never connect (ServedBy, TakeNotices, InTransaction) are the
// window thread's, between pieces of long work. OpenDatabase checks its caller in debug builds.
#pragma once

#include "data/Driver.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace data {

class AliasRegistry;

class Session {
 public:
  static Session& Default();
  ~Session();

  void GetAliasNames(QStringList& list);
  // pattern "*.*" lists every table; extensions and systemTables as the engine's call has them.
  void GetTableNames(const QString& alias, const QString& pattern, bool extensions,
                     bool systemTables, QStringList& list);

  // The alias's connection, opened on first use. Raises on failure.
  Connection& OpenDatabase(const QString& alias);
  // A connection to the alias of the caller's own, beside the one OpenDatabase keeps, so its
  // transaction never mixes with the kept connection's. Connects as long work (the login
  // prompt as usual). Raises on failure.
  std::unique_ptr<Connection> ConnectApart(const QString& alias);
  // Where the alias's open connection last went ("host:port"); empty when it has no open
  // connection or its engine has no server. Never connects.
  QString ServedBy(const QString& alias) const;
  // Warnings and notices of the alias's latest statement (Connection::TakeNotices); none when
  // it has no open connection. Never connects.
  QList<ServerNotice> TakeNotices(const QString& alias);
  // True while the user's own transaction is open on the alias's connection. Never connects.
  bool InTransaction(const QString& alias) const;
  // Closes every connection (disconnecting leaves none open).
  void CloseDatabases();

  void SetLoginPrompt(LoginPrompt prompt) { prompt_ = std::move(prompt); }
  // The registry file in use; tests point it elsewhere.
  void SetRegistryPath(const QString& path);
  AliasRegistry& Aliases();

 private:
  Session();
  // The login prompt as a driver calls it from the thread that connects.
  LoginPrompt WindowThreadPrompt();
  LoginPrompt prompt_;
  QString registryPath_;
  std::unique_ptr<AliasRegistry> registry_;
  QHash<QString, std::shared_ptr<Connection>> connections_;  // by lower-case alias name
};

}  // namespace data
