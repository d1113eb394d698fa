/*
 * Prefixes the server the default session names for the alias; no server gives an empty tooltip.
 */
#include "structure/ServerToolTip.h"

#include "data/Session.h"

QString ServerToolTip(const QString& alias) {
  const QString server = data::Session::Default().ServedBy(alias);
  return server.isEmpty() ? QString() : QStringLiteral("Served by ") + server;
}
