// brodex-alias: the engine's command-line tool for the alias registry.
#include "AliasCommand.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const int code = data::tool::RunAliasCommand(app.arguments().mid(1), out, err);
  out.flush();
  err.flush();
  return code;
}
