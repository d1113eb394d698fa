// fuzz-links: brodex_data
// The alias file parser on any bytes: it reads the file or raises EDatabaseError, nothing
// else. What it reads, written again, reads back as the same text; and the file-name bytes
// every name and path are kept as come back exactly.
#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/FileName.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Check(data::FileNameToBytes(data::FileNameFromBytes(input)) == input);
  QList<data::Alias> aliases;
  try {
    aliases = data::AliasRegistry::Parse(input, "fuzz.ini");
  } catch (const data::EDatabaseError&) {
    return 0;
  }
  const QByteArray written = data::AliasRegistry::Format(aliases);
  const QList<data::Alias> again = data::AliasRegistry::Parse(written, "fuzz.ini");
  Check(again.size() == aliases.size());
  for (qsizetype i = 0; i < again.size(); ++i) {
    Check(again[i].Name == aliases[i].Name);
    Check(again[i].Driver == aliases[i].Driver);
  }
  Check(data::AliasRegistry::Format(again) == written);
  return 0;
}
