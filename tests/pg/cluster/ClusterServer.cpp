/*
 * Finds or starts the replicated test cluster and gives tests raw access to it. Cluster() reads
 * the info file left by the ctest fixture. When that file gives no primary port and the server
 * binaries exist, it starts an OwnCluster in a temporary directory through the cluster script and
 * uses that cluster's info instead. ConnectPrimary and Scalar use libpq directly, apart from the
 * driver, so OnPrimary, WaitForStandby and FreshDatabase can prepare data and wait for
 * replication. ClusterAlias and PasswordPrompt turn the same ClusterInfo into what the driver
 * needs.
 */
#include "ClusterServer.h"

#include "support/ServerProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace clustertest {

namespace {

// Each field reads the key of its name prefixed with PGCLUSTER_, such as PGCLUSTER_PRIMARY_PORT. A
// missing key gives an empty string, so its port reads as 0, which callers take to mean no
// cluster.
ClusterInfo ReadInfo(const QString& infoFile) {
  const QHash<QString, QString> values = testsupport::ReadInfoFile(infoFile);
  const auto value = [&](const char* key) { return values.value(QString("PGCLUSTER_") + key); };
  ClusterInfo info;
  info.host = value("HOST");
  info.tlsHost = value("TLS_HOST");
  info.primaryPort = value("PRIMARY_PORT").toInt();
  info.standbyPort = value("STANDBY_PORT").toInt();
  info.poolerPort = value("POOLER_PORT").toInt();
  info.primaryData = value("PRIMARY_DATA");
  info.standbyData = value("STANDBY_DATA");
  info.primaryLog = value("PRIMARY_LOG");
  info.ca = value("CA");
  info.otherCa = value("OTHER_CA");
  info.user = value("USER");
  info.password = value("PASSWORD");
  info.database = value("DATABASE");
  return info;
}

int RunScript(const QStringList& arguments) {
  // The script gets up to 180000 ms, three minutes, to finish.
  return testsupport::RunProgram(BRODEX_PG_CLUSTER_SCRIPT, arguments, 180000);
}

using testsupport::RunAsServerOwner;

// A raw libpq connection to the primary, apart from the driver under test.
PGconn* ConnectPrimary(const ClusterInfo& cluster, const QString& database) {
  const QByteArray host = cluster.host.toUtf8(), port = QByteArray::number(cluster.primaryPort),
                   user = cluster.user.toUtf8(), password = cluster.password.toUtf8(),
                   db = (database.isEmpty() ? cluster.database : database).toUtf8();
  const char* keywords[] = {"host", "port", "dbname", "user", "password", "sslmode", nullptr};
  const char* values[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                          password.constData(), "disable", nullptr};
  // The connection status is not checked here. OnPrimary asserts it; WaitForStandby does not.
  return PQconnectdbParams(keywords, values, 0);
}

QByteArray Scalar(PGconn* connection, const char* sql) {
  PGresult* result = PQexec(connection, sql);
  // A result with no rows, including a failed query, yields an empty value, which WaitForStandby
  // treats as not caught up yet.
  const QByteArray value = PQntuples(result) > 0 ? QByteArray(PQgetvalue(result, 0, 0)) : "";
  PQclear(result);
  return value;
}

}  // namespace

OwnCluster::OwnCluster(const QString& infoFile) : infoFile_(infoFile) {
  // The info file is read even after a failed start, so the ports may then be 0.
  if (RunScript({"start", infoFile_}) != 0) ADD_FAILURE() << "pg-cluster-test-server start failed";
  info_ = ReadInfo(infoFile_);
}

// Runs at exit too, after the application object is gone, where QProcess no longer works.
OwnCluster::~OwnCluster() {
  // Single quotes keep paths that contain spaces whole for the shell, and all output is discarded.
  const QByteArray command = QByteArray("'") + BRODEX_PG_CLUSTER_SCRIPT + "' stop '" +
                             infoFile_.toUtf8() + "' >/dev/null 2>&1";
  if (std::system(command.constData()) != 0) std::fprintf(stderr, "cluster stop failed\n");
}

void OwnCluster::StopPrimary() {
  EXPECT_EQ(
      RunAsServerOwner({testsupport::ServerBinDir() + "pg_ctl", "-D", info_.primaryData, "-m",
                        "fast", "-w", "stop"}),
      0);
}

void OwnCluster::PromoteStandby() {
  EXPECT_EQ(RunAsServerOwner(
                {testsupport::ServerBinDir() + "pg_ctl", "-D", info_.standbyData, "-w", "promote"}),
            0);
}

const ClusterInfo& Cluster() {
  // Destroyed in reverse order: the cluster stops while its info file still exists.
  static std::unique_ptr<QTemporaryDir> ownDir;
  static std::unique_ptr<OwnCluster> own;
  static ClusterInfo info;
  // A nonzero port means an earlier call already found or started a cluster. A failed attempt
  // leaves the port at 0, so the next call tries again.
  if (info.primaryPort != 0) return info;
  info = ReadInfo(BRODEX_PG_CLUSTER_INFO);
  if (info.primaryPort == 0 && testsupport::ServerBinariesPresent()) {
    ownDir = std::make_unique<QTemporaryDir>();
    own = std::make_unique<OwnCluster>(ownDir->filePath("cluster.info"));
    info = own->Info();  // stopped when `own` goes at exit
  }
  return info;
}

data::Alias ClusterAlias(const ClusterInfo& cluster, const QString& name, const QString& hosts,
                         const QString& ports, const QString& database) {
  data::Alias alias;
  alias.Name = name;
  alias.Driver = "POSTGRESQL";
  alias.Host = hosts;
  const QStringList list = ports.split(',');
  // "5432,5433" gives Port 5432 and keeps the whole list in Ports. A single port leaves Ports
  // empty.
  alias.Port = list.first().toInt();
  alias.Ports = list.size() > 1 ? ports : QString();
  alias.Database = database.isEmpty() ? cluster.database : database;
  alias.User = cluster.user;
  alias.SSLMode = "disable";
  return alias;
}

data::LoginPrompt PasswordPrompt(const ClusterInfo& cluster, int* calls) {
  // The password is captured by value, so the prompt outlives the ClusterInfo. The prompt ignores
  // its first two arguments and always accepts.
  return [password = cluster.password, calls](const QString&, QString&, QString& answer) {
    if (calls != nullptr) ++*calls;
    answer = password;
    return true;
  };
}

void OnPrimary(const ClusterInfo& cluster, const QByteArray& sql, const QString& database) {
  PGconn* connection = ConnectPrimary(cluster, database);
  ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
  PGresult* result = PQexec(connection, sql.constData());
  const ExecStatusType status = PQresultStatus(result);
  EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
      << PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(connection);
}

void WaitForStandby(const ClusterInfo& cluster) {
  PGconn* primary = ConnectPrimary(cluster, QString());
  // The primary's current WAL position at this moment; the standby has caught up once its replay
  // position reaches it.
  const QByteArray written = Scalar(primary, "SELECT pg_current_wal_lsn()");
  PQfinish(primary);
  const QByteArray host = cluster.host.toUtf8(), port = QByteArray::number(cluster.standbyPort),
                   user = cluster.user.toUtf8(), password = cluster.password.toUtf8(),
                   db = cluster.database.toUtf8();
  const char* keywords[] = {"host", "port", "dbname", "user", "password", "sslmode", nullptr};
  const char* values[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                          password.constData(), "disable", nullptr};
  PGconn* standby = PQconnectdbParams(keywords, values, 0);
  const QByteArray check =
      "SELECT pg_last_wal_replay_lsn() >= '" + written + "'::pg_lsn";
  bool caughtUp = false;
  // Polls at most 300 times with 20 ms between tries, about six seconds in all.
  for (int attempt = 0; attempt < 300 && !caughtUp; ++attempt) {
    caughtUp = Scalar(standby, check.constData()) == "t";
    if (!caughtUp) QThread::msleep(20);
  }
  PQfinish(standby);
  ASSERT_TRUE(caughtUp) << "the standby did not replay the primary's changes";
}

QString FreshDatabase() {
  static QString name;
  // The name is cached, so only the first call in a process drops and creates the database.
  if (!name.isEmpty()) return name;
  const ClusterInfo& cluster = Cluster();
  // The process id keeps concurrent test processes apart, e.g. brodex_cluster_4711. The FORCE
  // option ends sessions left connected from an earlier run before the drop.
  const QString wanted = QString("brodex_cluster_%1").arg(QCoreApplication::applicationPid());
  OnPrimary(cluster, QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(wanted).toUtf8());
  OnPrimary(cluster, QString("CREATE DATABASE %1").arg(wanted).toUtf8());
  name = wanted;
  return name;
}

}  // namespace clustertest
