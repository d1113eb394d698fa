/*
 * Splits the alias's comma-separated hosts and ports into trimmed host-port pairs.
 */
#include "data/postgres/PostgresHosts.h"

#include <QStringList>

namespace data {

QList<PostgresHost> PostgresHostsOf(const Alias& alias) {
  const QStringList hosts = alias.Host.split(',');
  const QStringList ports = alias.Ports.isEmpty() ? QStringList() : alias.Ports.split(',');
  const QString onePort = alias.Port > 0 ? QString::number(alias.Port) : QString();
  QList<PostgresHost> list;
  for (qsizetype i = 0; i < hosts.size(); ++i) {
    // A host past the end of a port list gets an empty port; with no list, every host shares Port,
    // which is empty unless positive.
    list.append({hosts[i].trimmed(), ports.isEmpty() ? onePort : ports.value(i).trimmed()});
  }
  return list;
}

}  // namespace data
