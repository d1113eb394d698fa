// The lexical rules a statement text is read by: those of the engine it goes to. The two
// engines agree on '...' strings and "..." names but differ in the rest, and a colon inside
// text the engine takes as one string must never be taken for a parameter.
//   SQLite:     no backslash escapes, [...] and `...` names, /* */ comments do not nest,
//               a -- comment ends at a line feed, "$" starts a parameter of its own.
//   PostgreSQL: E'...' strings with backslash escapes (every '...' string too when the
//               session's standard_conforming_strings is off), $tag$...$tag$ strings,
//               nested /* */ comments, a -- comment ends at a line feed or carriage return,
//               "::" is the cast operator.
//   MariaDB:    backslash escapes in '...' and "..." strings (unless the session's sql_mode has
//               NO_BACKSLASH_ESCAPES), `...` names, # comments, a -- comment only when blank
//               space follows the dashes, /* */ comments that do not nest (/*! ... */ and
//               /*M! ... */ among them: the server runs what they hold, but no statement ends
//               inside one), a doubled colon is one colon, as on SQLite.
#pragma once

namespace data {

struct SqlDialect {
  enum class Engine { Sqlite, Postgres, Mariadb };

  Engine engine = Engine::Sqlite;
  // PostgreSQL: backslash is an ordinary character in plain '...' strings. MariaDB: the same,
  // under NO_BACKSLASH_ESCAPES.
  bool standardConformingStrings = true;

  static SqlDialect Sqlite() { return {Engine::Sqlite, true}; }
  static SqlDialect Postgres(bool standardConformingStrings = true) {
    return {Engine::Postgres, standardConformingStrings};
  }
  static SqlDialect Mariadb(bool backslashEscapes = true) {
    return {Engine::Mariadb, !backslashEscapes};
  }
  bool IsSqlite() const { return engine == Engine::Sqlite; }
  bool IsPostgres() const { return engine == Engine::Postgres; }
  bool IsMariadb() const { return engine == Engine::Mariadb; }
};

}  // namespace data
