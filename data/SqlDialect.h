// The lexical rules a statement text is read by: those of the engine it goes to. The two
// engines agree on '...' strings and "..." names but differ in the rest, and a colon inside
// text the engine takes as one string must never be taken for a parameter.
//   SQLite:     no backslash escapes, [...] and `...` names, /* */ comments do not nest,
//               a -- comment ends at a line feed, "$" starts a parameter of its own.
//   PostgreSQL: E'...' strings with backslash escapes (every '...' string too when the
//               session's standard_conforming_strings is off), $tag$...$tag$ strings,
//               nested /* */ comments, a -- comment ends at a line feed or carriage return,
//               "::" is the cast operator.
#pragma once

namespace data {

struct SqlDialect {
  enum class Engine { Sqlite, Postgres };

  Engine engine = Engine::Sqlite;
  // PostgreSQL only: backslash is an ordinary character in plain '...' strings.
  bool standardConformingStrings = true;

  static SqlDialect Sqlite() { return {Engine::Sqlite, true}; }
  static SqlDialect Postgres(bool standardConformingStrings = true) {
    return {Engine::Postgres, standardConformingStrings};
  }
  bool IsPostgres() const { return engine == Engine::Postgres; }
};

}  // namespace data
