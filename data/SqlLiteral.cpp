// Decoding follows PostgreSQL's lexer: in an escape string \b \f \n \r \t are layout
// characters, \o to \ooo octal, \xh or \xhh hexadecimal, \uXXXX and \UXXXXXXXX code points,
// and any other escaped character stands for itself. A malformed escape is read as far as it
// goes: the server would refuse the statement, and reading on costs nothing.
#include "data/SqlLiteral.h"

namespace data {

namespace {

int DigitValue(QChar c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c.unicode() - '0';
  else if (c >= 'a' && c <= 'f') value = c.unicode() - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c.unicode() - 'A' + 10;
  return value < base ? value : -1;
}

// Up to `most` digits of `base` from `at`, moving `at` past them; how many were read in `count`.
char32_t ReadDigits(QStringView text, qsizetype& at, int base, int most, int& count) {
  char32_t value = 0;
  count = 0;
  while (count < most && at < text.size()) {
    const int digit = DigitValue(text[at], base);
    if (digit < 0) break;
    value = value * base + static_cast<char32_t>(digit);
    ++at;
    ++count;
  }
  return value;
}

void AppendCodePoint(QString& out, char32_t point) {
  // Out of range or zero: the server refuses it; a blank keeps the words apart.
  if (point == 0 || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    out += u' ';
    return;
  }
  const char32_t one[] = {point};
  out += QString::fromUcs4(one, 1);
}

// One backslash escape of an escape string, `at` on the character after the backslash.
void DecodeBackslash(QStringView text, qsizetype& at, QString& out) {
  const QChar c = text[at];
  int count = 0;
  switch (c.unicode()) {
    case 'b': case 'f': case 'n': case 'r': case 't':
      out += u' ';
      ++at;
      return;
    case 'x':
      ++at;
      AppendCodePoint(out, ReadDigits(text, at, 16, 2, count));
      if (count == 0) out += u'x';
      return;
    case 'u':
    case 'U':
      ++at;
      AppendCodePoint(out, ReadDigits(text, at, 16, c == u'u' ? 4 : 8, count));
      return;
    default:
      if (DigitValue(c, 8) >= 0) {
        AppendCodePoint(out, ReadDigits(text, at, 8, 3, count));
        return;
      }
      out += c;
      ++at;
  }
}

// One escape of a U&'' string, `at` on the character after the escape character.
void DecodeUnicodeEscape(QStringView text, qsizetype& at, QChar escape, QString& out) {
  int count = 0;
  if (text[at] == escape) {
    out += escape;
    ++at;
  } else if (text[at] == u'+') {
    ++at;
    AppendCodePoint(out, ReadDigits(text, at, 16, 6, count));
  } else {
    AppendCodePoint(out, ReadDigits(text, at, 16, 4, count));
  }
}

}  // namespace

SqlLiteral SqlLiteral::Of(QStringView sql, const SqlToken& token, SqlDialect dialect) {
  const QStringView text = token.Text(sql);
  SqlLiteral literal;
  qsizetype open = 1;
  qsizetype close = 0;
  if (text.startsWith(u'$')) {
    literal.kind = Dollar;
    open = text.indexOf(u'$', 1) + 1;
    if (text.size() >= 2 * open && text.endsWith(text.first(open))) close = open;
  } else {
    if (text.startsWith(u'\'')) {
      const bool unicode = token.start >= 2 && sql[token.start - 1] == u'&' &&
                           (sql[token.start - 2] == u'U' || sql[token.start - 2] == u'u') &&
                           (token.start == 2 || !IsSqlNameChar(sql[token.start - 3]));
      literal.kind = unicode && dialect.IsPostgres() ? Unicode : Quoted;
      literal.backslashEscapes_ = dialect.IsPostgres() && !dialect.standardConformingStrings;
    } else {
      literal.kind = Escaped;  // E'...'
      open = 2;
    }
    if (text.size() > open && text.endsWith(u'\'')) close = 1;
  }
  literal.bodyStart = token.start + open;
  literal.bodyEnd = token.end - close;
  return literal;
}

QString SqlLiteral::Value(QStringView sql, QChar unicodeEscape) const {
  const QStringView body = Body(sql);
  if (kind == Dollar) return body.toString();
  const bool backslashes = kind == Escaped || backslashEscapes_;
  QString out;
  out.reserve(body.size());
  qsizetype at = 0;
  while (at < body.size()) {
    const QChar c = body[at++];
    if (c == u'\'' && at < body.size() && body[at] == u'\'') {
      out += c;
      ++at;
    } else if (backslashes && c == u'\\' && at < body.size()) {
      DecodeBackslash(body, at, out);
    } else if (kind == Unicode && c == unicodeEscape && at < body.size()) {
      DecodeUnicodeEscape(body, at, unicodeEscape, out);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace data
