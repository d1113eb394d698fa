// Shared by the MariaDB benchmarks: the throwaway server of scripts/mariadb-test-server (the
// timing and the ratio line are the PostgreSQL benchmarks' own, pg_support.h), the alias
// "bench" on it, a raw connector connection for the anchors, and the rows they read.
#pragma once

#include "pg_support.h"

#include <mysql.h>

namespace mariadbbench {

class Server : public pgbench::ScriptServer {
 public:
  Server() : ScriptServer("mariadb-test-server") {}

  // Registers the alias "bench" and answers the login prompt with the throwaway password.
  void UseAlias() {
    data::Alias alias;
    alias.Name = "bench";
    alias.Driver = "MARIADB";
    alias.Host = Value("MARIADBTEST_HOST");
    alias.Port = Value("MARIADBTEST_PORT").toInt();
    alias.Database = Value("MARIADBTEST_DATABASE");
    alias.User = Value("MARIADBTEST_USER");
    alias.SSLMode = "disabled";
    Register({alias}, Value("MARIADBTEST_PASSWORD"));
  }

  // A raw connector connection for the anchors, speaking utf8mb4 as the driver does.
  MYSQL* Raw() const {
    MYSQL* handle = mysql_init(nullptr);
    mysql_optionsv(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    return mysql_real_connect(handle, Value("MARIADBTEST_HOST").constData(),
                              Value("MARIADBTEST_USER").constData(),
                              Value("MARIADBTEST_PASSWORD").constData(),
                              Value("MARIADBTEST_DATABASE").constData(),
                              Value("MARIADBTEST_PORT").toUInt(), nullptr, 0);
  }
};

// Five columns of the usual kinds: integer, text, decimal, datetime, fixed-length text.
inline QByteArray CreateRowsSql(const char* table, int rows) {
  return QByteArray("CREATE TABLE ") + table +
         " AS SELECT seq AS id, concat('name ', seq) AS name,"
         " CAST(seq * 1.5 AS DECIMAL(12,2)) AS amount,"
         " TIMESTAMP '2024-01-01 00:00:00' + INTERVAL seq SECOND AS created,"
         " CAST(md5(seq) AS CHAR(32)) AS note FROM seq_1_to_" + QByteArray::number(rows);
}

}  // namespace mariadbbench
