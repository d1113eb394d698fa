/*
 * Parses a comma list of ports into an alias and checks that it pairs with the host list by
 * comparing comma counts.
 */
#include "data/AliasPorts.h"

#include <QStringList>

namespace data {

bool SetAliasPorts(Alias& alias, const QString& text) {
  const QStringList parts = text.split(',');
  QStringList ports;
  for (const QString& part : parts) {
    bool ok = false;
    const int port = part.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) return false;
    ports << QString::number(port);
  }
  // "5432, 5433" gives Port 5432 and Ports "5432,5433"; a single port leaves Ports empty.
  alias.Port = ports.first().toInt();
  alias.Ports = ports.size() > 1 ? ports.join(',') : QString();
  return true;
}

bool PortsMatchHosts(const Alias& alias) {
  if (alias.Ports.isEmpty()) return true;
  return alias.Ports.count(',') == alias.Host.count(',');
}

}  // namespace data
