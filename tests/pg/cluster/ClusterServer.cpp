#include "ClusterServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

const QString kBin = "/usr/lib/postgresql/15/bin/";

ClusterInfo ReadInfo(const QString& infoFile) {
  QFile file(infoFile);
  ClusterInfo info;
  if (!file.open(QIODevice::ReadOnly)) return info;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QString key = QString::fromUtf8(line.left(line.indexOf('=')));
    const QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1));
    if (key == "PGCLUSTER_HOST") info.host = value;
    if (key == "PGCLUSTER_TLS_HOST") info.tlsHost = value;
    if (key == "PGCLUSTER_PRIMARY_PORT") info.primaryPort = value.toInt();
    if (key == "PGCLUSTER_STANDBY_PORT") info.standbyPort = value.toInt();
    if (key == "PGCLUSTER_POOLER_PORT") info.poolerPort = value.toInt();
    if (key == "PGCLUSTER_PRIMARY_DATA") info.primaryData = value;
    if (key == "PGCLUSTER_STANDBY_DATA") info.standbyData = value;
    if (key == "PGCLUSTER_PRIMARY_LOG") info.primaryLog = value;
    if (key == "PGCLUSTER_CA") info.ca = value;
    if (key == "PGCLUSTER_OTHER_CA") info.otherCa = value;
    if (key == "PGCLUSTER_USER") info.user = value;
    if (key == "PGCLUSTER_PASSWORD") info.password = value;
    if (key == "PGCLUSTER_DATABASE") info.database = value;
  }
  return info;
}

int RunScript(const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(BRODEX_PG_CLUSTER_SCRIPT, arguments);
  process.waitForFinished(180000);
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int RunAsOwner(const QStringList& command) {
  QProcess process;
  process.setWorkingDirectory("/tmp");
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  if (getuid() == 0) {
    process.start("runuser", QStringList{"-u", "postgres", "--"} + command);
  } else {
    process.start(command.first(), command.mid(1));
  }
  process.waitForFinished(120000);
  return process.exitCode();
}

// A raw libpq connection to the primary, apart from the driver under test.
PGconn* ConnectPrimary(const ClusterInfo& cluster, const QString& database) {
  const QByteArray host = cluster.host.toUtf8(), port = QByteArray::number(cluster.primaryPort),
                   user = cluster.user.toUtf8(), password = cluster.password.toUtf8(),
                   db = (database.isEmpty() ? cluster.database : database).toUtf8();
  const char* keywords[] = {"host", "port", "dbname", "user", "password", "sslmode", nullptr};
  const char* values[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                          password.constData(), "disable", nullptr};
  return PQconnectdbParams(keywords, values, 0);
}

QByteArray Scalar(PGconn* connection, const char* sql) {
  PGresult* result = PQexec(connection, sql);
  const QByteArray value = PQntuples(result) > 0 ? QByteArray(PQgetvalue(result, 0, 0)) : "";
  PQclear(result);
  return value;
}

}  // namespace

OwnCluster::OwnCluster(const QString& infoFile) : infoFile_(infoFile) {
  if (RunScript({"start", infoFile_}) != 0) ADD_FAILURE() << "pg-cluster-test-server start failed";
  info_ = ReadInfo(infoFile_);
}

// Runs at exit too, after the application object is gone, where QProcess no longer works.
OwnCluster::~OwnCluster() {
  const QByteArray command = QByteArray("'") + BRODEX_PG_CLUSTER_SCRIPT + "' stop '" +
                             infoFile_.toUtf8() + "' >/dev/null 2>&1";
  if (std::system(command.constData()) != 0) std::fprintf(stderr, "cluster stop failed\n");
}

void OwnCluster::StopPrimary() {
  EXPECT_EQ(RunAsOwner({kBin + "pg_ctl", "-D", info_.primaryData, "-m", "fast", "-w", "stop"}), 0);
}

void OwnCluster::PromoteStandby() {
  EXPECT_EQ(RunAsOwner({kBin + "pg_ctl", "-D", info_.standbyData, "-w", "promote"}), 0);
}

const ClusterInfo& Cluster() {
  // Destroyed in reverse order: the cluster stops while its info file still exists.
  static std::unique_ptr<QTemporaryDir> ownDir;
  static std::unique_ptr<OwnCluster> own;
  static ClusterInfo info;
  if (info.primaryPort != 0) return info;
  info = ReadInfo(BRODEX_PG_CLUSTER_INFO);
  if (info.primaryPort == 0 && QFileInfo::exists(kBin + "initdb")) {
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
  alias.Port = list.first().toInt();
  alias.Ports = list.size() > 1 ? ports : QString();
  alias.Database = database.isEmpty() ? cluster.database : database;
  alias.User = cluster.user;
  alias.SSLMode = "disable";
  return alias;
}

data::LoginPrompt PasswordPrompt(const ClusterInfo& cluster, int* calls) {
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
  for (int attempt = 0; attempt < 300 && !caughtUp; ++attempt) {
    caughtUp = Scalar(standby, check.constData()) == "t";
    if (!caughtUp) QThread::msleep(20);
  }
  PQfinish(standby);
  ASSERT_TRUE(caughtUp) << "the standby did not replay the primary's changes";
}

QString FreshDatabase() {
  static QString name;
  if (!name.isEmpty()) return name;
  const ClusterInfo& cluster = Cluster();
  const QString wanted = QString("brodex_cluster_%1").arg(QCoreApplication::applicationPid());
  OnPrimary(cluster, QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(wanted).toUtf8());
  OnPrimary(cluster, QString("CREATE DATABASE %1").arg(wanted).toUtf8());
  name = wanted;
  return name;
}

}  // namespace clustertest
