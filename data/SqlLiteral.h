// What a string literal token (SqlTokenizer's String) says: where its body lies between its
// quotes or $tag$s, and the text the engine takes from it, with doubled quotes made one and
// escapes decoded: E'' strings (and every '' string where the session reads backslash
// escapes), U&'' strings with \XXXX and \+XXXXXX (or the UESCAPE character given after them).
#pragma once

#include "data/SqlDialect.h"
#include "data/SqlTokenizer.h"

#include <QString>
#include <QStringView>

namespace data {

struct SqlLiteral {
  qsizetype bodyStart = 0;  // offsets into the statement text, end exclusive
  qsizetype bodyEnd = 0;
  enum Kind { Quoted, Escaped, Unicode, Dollar } kind = Quoted;

  // REQUIRES: token.kind == SqlToken::String, read from `sql` by `dialect`.
  static SqlLiteral Of(QStringView sql, const SqlToken& token, SqlDialect dialect);

  QStringView Body(QStringView sql) const { return sql.mid(bodyStart, bodyEnd - bodyStart); }
  // The literal's value. `unicodeEscape` is the escape character of a U&'' string.
  QString Value(QStringView sql, QChar unicodeEscape = u'\\') const;

 private:
  bool backslashEscapes_ = false;  // a '' string read with backslash escapes
};

}  // namespace data
