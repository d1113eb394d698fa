/*
 * Starts the PostgreSQL test tooling as child processes. It reads a KEY=VALUE info file, runs a
 * program with its output forwarded to the test's own output, and finds the server binaries once
 * per process. When the test runs as root, it runs a binary under the postgres account.
 */
#include "support/ServerProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace testsupport {

QHash<QString, QString> ReadInfoFile(const QString& infoFile) {
  QHash<QString, QString> values;
  QFile file(infoFile);
  if (!file.open(QIODevice::ReadOnly)) return values;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const qsizetype equals = line.indexOf('=');
    // A line without '=' or starting with it is skipped; a later duplicate key replaces the
    // earlier value.
    if (equals <= 0) continue;
    values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
  }
  return values;
}

int RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, arguments);
  process.waitForFinished(timeoutMs);
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString ServerBinDir() {
  // Computed on the first call only, so a later change to PG_BIN or pg_config is not seen.
  static const QString folder = [] {
    QString bin = qEnvironmentVariable("PG_BIN");
    if (bin.isEmpty()) {
      QProcess config;
      config.start("pg_config", {"--bindir"});
      if (config.waitForFinished(10000) && config.exitCode() == 0)
        bin = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
    }
    // An empty result stays empty, so ServerBinariesPresent reports that no binaries are present.
    return bin.isEmpty() || bin.endsWith('/') ? bin : bin + '/';
  }();
  return folder;
}

bool ServerBinariesPresent() {
  return !ServerBinDir().isEmpty() && QFileInfo::exists(ServerBinDir() + "initdb");
}

int RunAsServerOwner(const QStringList& command) {
  QProcess process;
  process.setWorkingDirectory("/tmp");
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  // Under root the command runs through runuser as postgres; otherwise its first item is started
  // as the program directly.
  if (getuid() == 0) {
    process.start("runuser", QStringList{"-u", "postgres", "--"} + command);
  } else {
    process.start(command.first(), command.mid(1));
  }
  process.waitForFinished(120000);
  return process.exitCode();
}

}  // namespace testsupport
