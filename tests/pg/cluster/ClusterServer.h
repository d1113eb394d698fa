// The throwaway replicated cluster the cluster tests talk to: a primary that also speaks
// verified TLS, a streaming standby, and a PgBouncer in transaction pooling mode in front of
// the primary (scripts/pg-cluster-test-server). Under ctest the shared one is already running
// (fixture); a binary run by hand starts its own. A test that stops or promotes a server starts
// a cluster of its own.
#pragma once

#include "data/Alias.h"
#include "data/Driver.h"

#include <QString>

namespace clustertest {

struct ClusterInfo {
  QString host;     // 127.0.0.1
  QString tlsHost;  // localhost: the name the server certificate is made out to
  int primaryPort = 0;
  int standbyPort = 0;
  int poolerPort = 0;
  QString primaryData;
  QString standbyData;
  QString primaryLog;
  QString ca;       // root certificate of the authority that signed the server's certificate
  QString otherCa;  // root certificate of an unrelated authority
  QString user;
  QString password;  // of the throwaway test role
  QString database;  // the maintenance database
};

// A cluster started by the script; stopped and removed when the object goes.
class OwnCluster {
 public:
  explicit OwnCluster(const QString& infoFile);
  ~OwnCluster();
  OwnCluster(const OwnCluster&) = delete;
  OwnCluster& operator=(const OwnCluster&) = delete;

  const ClusterInfo& Info() const { return info_; }
  void StopPrimary();     // fast shutdown: sessions are told and closed
  void PromoteStandby();  // waits until the standby takes writes

 private:
  QString infoFile_;
  ClusterInfo info_;
};

// The shared cluster (fixture or started on demand). Its port is 0 when none could be had.
const ClusterInfo& Cluster();

// A PostgreSQL alias for the cluster's `database`: `hosts` and `ports` as an alias stores them
// (comma lists), no target kind, TLS off.
data::Alias ClusterAlias(const ClusterInfo& cluster, const QString& name, const QString& hosts,
                         const QString& ports, const QString& database);
// A prompt that answers with the test role's password, counting its calls.
data::LoginPrompt PasswordPrompt(const ClusterInfo& cluster, int* calls = nullptr);

// Runs SQL on the primary as the test role; fails the test on an engine error.
void OnPrimary(const ClusterInfo& cluster, const QByteArray& sql,
               const QString& database = QString());
// Waits until the standby has replayed everything the primary has written so far.
void WaitForStandby(const ClusterInfo& cluster);

// A database of this test process's own on the primary (so on the standby too), created empty
// on first use.
QString FreshDatabase();

}  // namespace clustertest
