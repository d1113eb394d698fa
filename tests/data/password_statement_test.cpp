// Statements that set a password are found by their words: in the statement itself, and in
// every string literal and $tag$ body read again as statement text, escapes decoded; never by
// words in comments or quoted names. Such a text is kept with its literals masked.
#include "userfiles/PasswordStatement.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(PasswordStatement, FoundInRoleStatementsAndTheTextsTheyCanRun) {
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
      {"ALTER USER MAPPING FOR bob SERVER s OPTIONS (SET PassWord 'y')", true},
      {"/* note */ ALTER -- why\n ROLE alice PASSWORD NULL", true},
      {"SELECT 1; ALTER ROLE alice PASSWORD 'secret'", true},
      {"ALTER ROLE alice PASSWORD $$secret$$", true},
      {"ALTER ROLE a VALID UNTIL ';' PASSWORD 'x'", true},  // a ";" inside a literal ends nothing
      // Inside bodies that the server runs.
      {"DO $$ BEGIN EXECUTE 'alter role x password ''s3cret'''; END $$", true},
      {"do $f$ begin execute 'ALTER ROLE ' || r || ' PASSWORD ' || quote_literal(p); end $f$",
       true},
      {"DO $$ BEGIN EXECUTE format('alter role %I password %L', 'x', 'y'); END $$", true},
      {"CREATE FUNCTION f() RETURNS void AS $body$ BEGIN ALTER USER x PASSWORD 'p'; END "
       "$body$ LANGUAGE plpgsql",
       true},
      {"SELECT dblink_exec('alter role x password ''p''')", true},
      {"DO $a$ BEGIN EXECUTE $b$ DO $c$ BEGIN EXECUTE 'ALTER ROLE x PASSWORD ''p'''; END $c$ "
       "$b$; END $a$",
       true},
      // Words spelled by escapes, as the server decodes them.
      {"DO $$ BEGIN EXECUTE E'ALTER ROLE x \\x50ASSWORD ''p'''; END $$", true},
      {"DO $$ BEGIN EXECUTE E'ALTER ROLE x \\120ASSWORD ''p'''; END $$", true},
      {"DO $$ BEGIN EXECUTE E'ALTER\\tROLE x \\u0050ASSWORD ''p'''; END $$", true},
      {"DO $$ BEGIN EXECUTE U&'ALTER ROLE x \\0050ASSWORD ''p'''; END $$", true},
      {"DO $$ BEGIN EXECUTE U&'ALTER ROLE x !+000050ASSWORD ''p''' UESCAPE '!'; END $$", true},
      // psql's \password.
      {"\\password alice", true},
      {"SELECT 1;\n\\PASSWORD", true},
      // A literal that shows such a statement counts too: nothing tells it from one run.
      {"SELECT 'ALTER ROLE a PASSWORD x'", true},
      // Not a role statement, or the word is not a word of it.
      {"SELECT password FROM users", false},
      {"UPDATE users SET password = 'x'", false},
      {"CREATE TABLE password (id int)", false},
      {"ALTER TABLE users ADD COLUMN password text", false},
      {"ALTER ROLE alice RENAME TO \"password\"", false},
      {"ALTER ROLE alice CONNECTION LIMIT 3 -- password later", false},
      {"ALTER ROLE alice NOLOGIN /* PASSWORD */", false},
      {"ALTER ROLE alice NOLOGIN; SELECT password FROM t", false},
      {"DO $$ BEGIN EXECUTE 'alter role x nologin'; PERFORM password FROM t; END $$", false},
      {"SELECT 'alter role x nologin'; SELECT 'password'", false},
      {"INSERT INTO notes VALUES ('create a password', 'alter the user')", false},
      {"SELECT E'\\x41LTER'", false},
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

// Bodies nested past the depth that is read again still count when the word is in them.
TEST(PasswordStatement, DeepNestingIsJudgedByTheWord) {
  QString deep = QStringLiteral("ALTER ROLE x PASSWORD 'p'");
  QString deepWithout = QStringLiteral("SELECT 1");
  for (int level = 0; level < 40; ++level) {
    const QString tag = QStringLiteral("$t%1$").arg(level);
    deep = QStringLiteral("SELECT %1 %2 %1").arg(tag, deep);
    deepWithout = QStringLiteral("SELECT %1 %2 %1").arg(tag, deepWithout);
  }
  EXPECT_TRUE(data::SetsPassword(deep));
  EXPECT_FALSE(data::SetsPassword(deepWithout));
}

TEST(PasswordStatement, KeptTextHasItsLiteralsMasked) {
  struct Case {
    const char* sql;
    const char* kept;
  };
  const Case cases[] = {
      {"ALTER ROLE alice PASSWORD 'secret'", "ALTER ROLE alice PASSWORD '********'"},
      {"alter role a password 'it''s' valid until '2030-01-01'",
       "alter role a password '********' valid until '********'"},
      {"ALTER ROLE a PASSWORD $pw$x$pw$", "ALTER ROLE a PASSWORD $pw$********$pw$"},
      {"ALTER ROLE a PASSWORD E'x\\'y'", "ALTER ROLE a PASSWORD E'********'"},
      {"ALTER ROLE a PASSWORD ''", "ALTER ROLE a PASSWORD ''"},
      {"ALTER ROLE a PASSWORD 'unterminated", "ALTER ROLE a PASSWORD '********"},
      {"DO $$ BEGIN EXECUTE 'alter role x password ''s3cret'''; END $$", "DO $$********$$"},
      {"SELECT \"name\", 'v' FROM t -- 'c'", "SELECT \"name\", 'v' FROM t -- 'c'"},  // no password
  };
  for (const Case& c : cases)
    EXPECT_EQ(data::KeepableStatementText(QString::fromUtf8(c.sql)), QString::fromUtf8(c.kept))
        << c.sql;
  // Masked once, it stays as it is.
  const QString masked = data::KeepableStatementText(QStringLiteral("ALTER ROLE a PASSWORD 'x'"));
  EXPECT_EQ(data::KeepableStatementText(masked), masked);
}

}  // namespace
