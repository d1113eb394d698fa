// Reading an alias file of 40,000 aliases against one of 10,000: the registry's parse, each
// name checked against those before it. Linear reading gives 4; comparing each name with all
// earlier ones gave 16.
#include "sqlite_support.h"

#include "data/Alias.h"
#include "data/AliasRegistry.h"

#include <QByteArray>

namespace {

constexpr int kRounds = 7;

QByteArray AliasFile(int count) {
  QList<data::Alias> aliases;
  for (int i = 0; i < count; ++i) {
    data::Alias alias;
    alias.Name = QStringLiteral("Alias number %1").arg(i);
    alias.Driver = "SQLITE";
    alias.Path = QStringLiteral("/data/db%1.sqlite").arg(i);
    aliases << alias;
  }
  return data::AliasRegistry::Format(aliases);
}

double Parse(const QByteArray& text) {
  const auto start = std::chrono::steady_clock::now();
  const QList<data::Alias> aliases = data::AliasRegistry::Parse(text, "aliases.ini");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (aliases.isEmpty()) std::exit(1);
  return seconds;
}

}  // namespace

int main() {
  const QByteArray small = AliasFile(10000);
  const QByteArray large = AliasFile(40000);
  Parse(small);  // warm
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) ratios.push_back(Parse(large) / Parse(small));
  std::sort(ratios.begin(), ratios.end());
  sqlitebench::PrintRatio("alias_file_read_scaling", ratios[ratios.size() / 2], "6");
  return 0;
}
