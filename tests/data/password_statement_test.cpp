// Statements that set a password are found by their words, never by text inside strings,
// quoted names or comments, under either engine's lexical rules.
#include "data/PasswordStatement.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(PasswordStatement, FoundInRoleStatementsOnly) {
  struct Case {
    const char* sql;
    bool setsPassword;
  };
  const Case cases[] = {
      {"ALTER ROLE alice PASSWORD 'secret'", true},
      {"alter user alice with encrypted password 'secret'", true},
      {"CREATE ROLE bob LOGIN PASSWORD 'x'", true},
      {"CREATE USER \"Bob\" WITH PASSWORD 'x' VALID UNTIL 'infinity'", true},
      {"create user mapping for bob server s options (user 'b', password 'x')", true},
      {"/* note */ ALTER -- why\n ROLE alice PASSWORD NULL", true},
      {"SELECT 1; ALTER ROLE alice PASSWORD 'secret'", true},
      {"ALTER ROLE alice PASSWORD $$secret$$", true},
      // Not a role statement, or the word is not a word of the statement.
      {"SELECT password FROM users", false},
      {"UPDATE users SET password = 'x'", false},
      {"CREATE TABLE password (id int)", false},
      {"ALTER TABLE users ADD COLUMN password text", false},
      {"ALTER ROLE alice SET search_path = 'password'", false},
      {"ALTER ROLE alice RENAME TO \"password\"", false},
      {"ALTER ROLE alice CONNECTION LIMIT 3 -- password later", false},
      {"ALTER ROLE alice NOLOGIN /* PASSWORD */", false},
      {"SELECT 'ALTER ROLE a PASSWORD x'", false},
      {"ALTER ROLE alice NOLOGIN; SELECT password FROM t", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(data::SetsPassword(QString::fromUtf8(c.sql)), c.setsPassword) << c.sql;
}

// A text that one engine reads as a string and the other as words counts, whichever engine
// it goes to: a backslash escapes a quote only in PostgreSQL's E'' strings (and in every
// string when standard_conforming_strings is off).
TEST(PasswordStatement, AnyEnginesReadingCounts) {
  EXPECT_TRUE(data::SetsPassword(u"ALTER ROLE a VALID UNTIL 'x\\' PASSWORD 'y"));
  EXPECT_TRUE(data::SetsPassword(u"ALTER ROLE a VALID UNTIL E'x\\' PASSWORD '"));
}

}  // namespace
