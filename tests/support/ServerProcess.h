// Running the throwaway test servers' scripts and binaries, and reading what the scripts tell.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace testsupport {

// The KEY=VALUE lines of the info file a test server script writes; empty when unreadable.
QHash<QString, QString> ReadInfoFile(const QString& infoFile);

// Runs `program` with its output passed through; its exit code, or -1 when it did not end
// normally within `timeoutMs`.
int RunProgram(const QString& program, const QStringList& arguments, int timeoutMs);

// The folder of the PostgreSQL server binaries (initdb, pg_ctl), with a trailing slash: PG_BIN
// when set (the test server scripts honour it too), else what pg_config reports.
QString ServerBinDir();

// Whether initdb is there: without it the PostgreSQL tests are skipped rather than failed.
bool ServerBinariesPresent();

// Runs a PostgreSQL server binary from /tmp as the postgres user when we are root (initdb and
// postgres refuse to run as root), else as ourselves.
int RunAsServerOwner(const QStringList& command);

}  // namespace testsupport
