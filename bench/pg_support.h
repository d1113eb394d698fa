// Shared by the PostgreSQL benchmarks: a throwaway server started through the test script, an
// alias registry pointing at it, timing by median of rounds, and the one ratio line per
// benchmark that bench/run collects.
#pragma once

#include "data/AliasRegistry.h"
#include "data/Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <string>
#include <vector>

namespace pgbench {

class Server {
 public:
  Server() {
    info_ = dir_.filePath("server.info");
    if (Script("start") != 0) {
      std::fprintf(stderr, "pg bench: the throwaway server did not start\n");
      std::exit(1);
    }
    QFile file(info_);
    file.open(QIODevice::ReadOnly);
    for (const QByteArray& line : file.readAll().split('\n')) {
      const int eq = line.indexOf('=');
      values_.push_back({line.left(eq), line.mid(eq + 1)});
    }
  }
  ~Server() { Script("stop"); }

  QByteArray Value(const char* key) const {
    for (const auto& [name, value] : values_)
      if (name == key) return value;
    return {};
  }

  // Registers the alias "bench" and answers the login prompt with the throwaway password.
  void UseAlias() {
    data::Alias alias;
    alias.Name = "bench";
    alias.Driver = "POSTGRESQL";
    alias.Host = Value("PGTEST_HOST");
    alias.Port = Value("PGTEST_PORT").toInt();
    alias.Database = Value("PGTEST_DATABASE");
    alias.User = Value("PGTEST_USER");
    alias.SSLMode = "disable";
    const QString registry = dir_.filePath("aliases.ini");
    QFile file(registry);
    file.open(QIODevice::WriteOnly);
    file.write(data::AliasRegistry::Format({alias}));
    file.close();
    data::Session::Default().SetRegistryPath(registry);
    const QString password = Value("PGTEST_PASSWORD");
    data::Session::Default().SetLoginPrompt(
        [password](const QString&, QString&, QString& answer) {
          answer = password;
          return true;
        });
  }

  // A raw libpq connection for the anchors.
  PGconn* Raw() const {
    const QByteArray host = Value("PGTEST_HOST"), port = Value("PGTEST_PORT"),
                     db = Value("PGTEST_DATABASE"), user = Value("PGTEST_USER"),
                     password = Value("PGTEST_PASSWORD");
    const char* keywords[] = {"host", "port", "dbname", "user", "password", "sslmode", nullptr};
    const char* values[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                            password.constData(), "disable", nullptr};
    return PQconnectdbParams(keywords, values, 0);
  }

 private:
  int Script(const char* action) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString here = QStringLiteral(__FILE__);
    process.start(here.left(here.lastIndexOf('/')) + "/../scripts/pg-test-server", {action, info_});
    process.waitForFinished(180000);
    return process.exitCode();
  }

  QTemporaryDir dir_;
  QString info_;
  std::vector<std::pair<QByteArray, QByteArray>> values_;
};

// Seconds of one call of `work`, the median of `rounds`; `prepare` runs untimed before each.
inline double MedianSeconds(int rounds, const std::function<void()>& work,
                            const std::function<void()>& prepare = [] {}) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

inline void PrintRatio(const char* name, double ours, double anchor, const char* target) {
  std::printf("%s: %.2f (target ≤ %s)\n", name, ours / anchor, target);
  std::fflush(stdout);
}

// Five columns of the usual kinds: integer, text, decimal, timestamp, fixed-length text.
inline QByteArray CreateRowsSql(const char* table, int rows) {
  return QByteArray("CREATE TABLE ") + table +
         " AS SELECT g AS id, 'name ' || g AS name, (g * 1.5)::numeric(12,2) AS amount,"
         " timestamp '2024-01-01' + g * interval '1 second' AS created,"
         " md5(g::text)::varchar(32) AS note FROM generate_series(1, " +
         QByteArray::number(rows) + ") AS g";
}

}  // namespace pgbench

