// An alias of the engine: a name and the parameters of the database it stands for.
// Never holds a password.
#pragma once

#include <QString>

namespace data {

// Every member has an initialiser, so a brace list that names only the first few (a SQLite
// alias: name, driver, path) leaves the rest at their defaults without a missing-initialiser
// warning.
struct Alias {
  QString Name{};
  QString Driver{};  // "SQLITE", "POSTGRESQL" or "MARIADB"
  // SQLITE
  QString Path{};
  // POSTGRESQL and MARIADB (a MariaDB alias has one host and one port)
  QString Host{};  // one host, or a comma list tried in turn (a replicated cluster)
  int Port = 5432;  // the only port, or the first of Ports
  // Every port as given, when there are several ("5432,5433", one per host); empty otherwise.
  QString Ports{};
  QString Database{};
  QString User{};
  // PostgreSQL's sslmode; MariaDB's ssl-mode (disabled, preferred, required, verify-ca,
  // verify-full).
  QString SSLMode = "prefer";
  // Which server of a host list serves: libpq's target_session_attrs; empty means any.
  QString TargetSessionAttrs{};
  // The root certificate that verify-ca / verify-full check the server against; empty means
  // libpq's default (~/.postgresql/root.crt).
  QString SSLRootCert{};
  // Seconds each host of the list may take to answer a connection attempt before the next
  // host is tried.
  int ConnectTimeout = 10;
  // Seconds a statement may run before the engine ends it; 0 (the default) means no limit.
  int StatementTimeout = 0;

  // The port text libpq gets: one number (applying to every host) or the comma list.
  QString PortText() const { return Ports.isEmpty() ? QString::number(Port) : Ports; }
};

}  // namespace data
