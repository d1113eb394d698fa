// Shared by the PostgreSQL benchmarks: a throwaway server started through a test script, an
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

// A throwaway server of one of the test scripts (`scripts/NAME start|stop INFO`) and the values
// its info file tells; the benchmark ends when none can be started.
class ScriptServer {
 public:
  explicit ScriptServer(const char* script) : script_(script) {
    info_ = dir_.filePath("server.info");
    if (Script("start") != 0) {
      std::fprintf(stderr, "%s: the throwaway server did not start\n", script);
      std::exit(1);
    }
    QFile file(info_);
    file.open(QIODevice::ReadOnly);
    for (const QByteArray& line : file.readAll().split('\n')) {
      const int eq = line.indexOf('=');
      values_.push_back({line.left(eq), line.mid(eq + 1)});
    }
  }
  ~ScriptServer() { Script("stop"); }
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  QByteArray Value(const char* key) const {
    for (const auto& [name, value] : values_)
      if (name == key) return value;
    return {};
  }

 protected:
  // Makes `aliases` the session's registry and answers its login prompt with `password`.
  void Register(const QList<data::Alias>& aliases, const QString& password) {
    const QString registry = dir_.filePath("aliases.ini");
    QFile file(registry);
    file.open(QIODevice::WriteOnly);
    file.write(data::AliasRegistry::Format(aliases));
    file.close();
    data::Session::Default().SetRegistryPath(registry);
    data::Session::Default().SetLoginPrompt(
        [password](const QString&, QString&, QString& answer) {
          answer = password;
          return true;
        });
  }

 private:
  int Script(const char* action) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(BRODEX_SOURCE_DIR "/scripts/") + script_, {action, info_});
    process.waitForFinished(180000);
    return process.exitCode();
  }

  const char* script_;
  QTemporaryDir dir_;
  QString info_;
  std::vector<std::pair<QByteArray, QByteArray>> values_;
};

// The single throwaway server of scripts/pg-test-server.
class Server : public ScriptServer {
 public:
  Server() : ScriptServer("pg-test-server") {}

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
    Register({alias}, Value("PGTEST_PASSWORD"));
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
};

// Seconds of one call of `work`; `prepare` runs untimed before it.
inline double Seconds(const std::function<void()>& work, const std::function<void()>& prepare) {
  prepare();
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median over `rounds` of ours / anchor, the two timed back to back in each round so that
// a busy moment of the machine weighs on both alike.
// The ratios of every round, sorted: their median is the figure, their range its spread.
inline std::vector<double> SortedRatios(int rounds, const std::function<void()>& ours,
                                        const std::function<void()>& anchor,
                                        const std::function<void()>& prepareOurs = [] {},
                                        const std::function<void()>& prepareAnchor = [] {}) {
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    const double anchorSeconds = Seconds(anchor, prepareAnchor);
    ratios.push_back(Seconds(ours, prepareOurs) / anchorSeconds);
  }
  std::sort(ratios.begin(), ratios.end());
  return ratios;
}

inline double MedianRatio(int rounds, const std::function<void()>& ours,
                          const std::function<void()>& anchor,
                          const std::function<void()>& prepareOurs = [] {},
                          const std::function<void()>& prepareAnchor = [] {}) {
  const std::vector<double> ratios = SortedRatios(rounds, ours, anchor, prepareOurs, prepareAnchor);
  return ratios[ratios.size() / 2];
}

inline void PrintRatio(const char* name, double ratio, const char* target) {
  std::printf("%s: %.2f (target ≤ %s)\n", name, ratio, target);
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

