// brodex-alias: the engine's command-line tool for the alias registry.
#include "AliasCommand.h"

#include "data/FileName.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  // Taken from argv, not QCoreApplication::arguments(): a file or alias name need not be
  // UTF-8, and its bytes must reach the registry unchanged.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << data::FileNameFromBytes(QByteArrayView(argv[i]));
  const int code = data::tool::RunAliasCommand(arguments, out, err);
  out.flush();
  err.flush();
  return code;
}
