// The port entry of a PostgreSQL alias: one number for every host, or a comma list with one
// number per host of a replicated cluster ("5432,5433,5434").
#pragma once

#include "data/Alias.h"

#include <QString>

namespace data {

// Stores `text` as the alias's port entry. False (the alias unchanged) unless every number in
// it is a port from 1 to 65535.
bool SetAliasPorts(Alias& alias, const QString& text);

// Hosts and ports that libpq can pair: one port, or as many ports as hosts.
bool PortsMatchHosts(const Alias& alias);

}  // namespace data
