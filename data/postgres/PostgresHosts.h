// The hosts of a PostgreSQL alias, one entry each with the port it is reached on: one port for
// every host, or one port per host of a replicated cluster. The engine connects to them one at
// a time, each with a deadline of its own: libpq's own walk over a host list keeps no time-out
// per host when the caller connects without blocking (as this engine does, so Cancel can
// abandon an attempt), and a host that accepts and never answers would hold up the rest.
#pragma once

#include "data/Alias.h"

#include <QList>
#include <QString>

namespace data {

struct PostgresHost {
  QString host;  // empty: libpq's default (the local socket)
  QString port;  // empty: libpq's default
};

// In the order the alias lists them; one entry with an empty host when the alias names none.
QList<PostgresHost> PostgresHostsOf(const Alias& alias);

}  // namespace data
