// The parameter scanner and the tokenizer under it, in every dialect.
// Input: one mode byte, then the statement text. Mode bit 3: MariaDB, else bit 0: PostgreSQL
// (else SQLite); bit 1: backslash escapes in plain strings (PostgreSQL: standard_conforming_strings
// off; MariaDB: no NO_BACKSLASH_ESCAPES); bit 2:
// the text is raw UTF-16 (lone surrogates and zero characters included) instead of UTF-8.
// Besides crashes and sanitizer reports it checks what must hold for every text: the tokens
// cover the text exactly, each at least one character; the scanned text is never longer than
// the statement; on PostgreSQL a statement without parameters reaches the server unchanged.
// fuzz-links: brodex_data
#include "data/SqlParameters.h"
#include "data/SqlTokenizer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace data;

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

QString Decode(const uint8_t* data, size_t size, bool utf16) {
  if (!utf16) return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QString text;
  for (size_t i = 0; i + 1 < size; i += 2) text.append(QChar(char16_t(data[i] | data[i + 1] << 8)));
  return text;
}

void CheckTokens(const QString& sql, SqlDialect dialect) {
  SqlTokenizer tokens(sql, dialect);
  qsizetype position = 0;
  for (SqlToken token = tokens.Next(); token.kind != SqlToken::End; token = tokens.Next()) {
    Require(token.start == position, "tokens follow each other");
    Require(token.end > token.start && token.end <= sql.size(), "token length");
    position = token.end;
  }
  Require(position == sql.size(), "tokens cover the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const SqlDialect dialect = (mode & 8)   ? SqlDialect::Mariadb((mode & 2) != 0)
                             : (mode & 1) ? SqlDialect::Postgres((mode & 2) == 0)
                                          : SqlDialect::Sqlite();
  const QString sql = Decode(data + 1, size - 1, (mode & 4) != 0);
  CheckTokens(sql, dialect);
  const ScannedSql scanned = ScanParameters(sql, dialect);
  Require(scanned.text.size() <= sql.size(), "scanned text grows");
  Require(scanned.names.size() <= sql.count(':'), "more parameters than colons");
  if (dialect.IsPostgres() && scanned.names.isEmpty())
    Require(scanned.text == sql, "PostgreSQL text changed without a parameter");
  return 0;
}
