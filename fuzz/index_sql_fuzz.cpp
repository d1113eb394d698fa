// The CREATE INDEX reader: the key list and condition it gives back are pieces of the
// statement, whatever the text (unterminated quotes and comments, unbalanced parentheses).
// Input: the statement as UTF-8.
// fuzz-links: brodex_data
#include "data/IndexSql.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace data;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const IndexSqlParts parts = ParseCreateIndex(sql);
  if (!sql.contains(parts.keyList) || !sql.contains(parts.condition)) {
    std::fprintf(stderr, "broken: a part that is not in the statement\n");
    std::abort();
  }
  return 0;
}
