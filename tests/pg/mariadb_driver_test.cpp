// What only the MariaDB driver is held to: values exactly as the server gives them (bytes of
// a BLOB, four-byte UTF-8, DECIMAL and BIGINT UNSIGNED beyond a double, zero dates), MariaDB's
// types onto field types in the catalogue and in a result alike, the login prompt and the
// password store, data definition refused before an Open's result set, and a lost link: taken
// up again outside a transaction, named as a lost transaction inside one.
#include "EngineFixture.h"
#include "MariadbTestServer.h"

#include "data/Exceptions.h"
#include "data/LoginCredentials.h"
#include "data/RowStore.h"

using namespace data;
using pgtest::Engine;

namespace {

class MariadbDriverTest : public pgtest::EngineTest {
 protected:
  QList<QByteArray> FirstRow(const QByteArray& sql) {
    auto cursor = connection_->OpenCursor(sql);
    if (!cursor) return {};
    RowStore rows(static_cast<int>(cursor->Columns().size()));
    cursor->Fetch(rows, 1);
    QList<QByteArray> values;
    for (int i = 0; i < cursor->Columns().size(); ++i)
      values << (rows.IsNull(0, i) ? QByteArray("(null)") : rows.Value(0, i).toByteArray());
    return values;
  }
};

TEST_P(MariadbDriverTest, ValuesArriveExactlyAsTheServerGivesThem) {
  // Zero dates need a session that allows them.
  Exec("SET SESSION sql_mode = ''");
  Exec("CREATE TABLE exact (b LONGBLOB, t TEXT, d DECIMAL(40,20), u BIGINT UNSIGNED,"
       " z DATE, zt DATETIME, tm TIME, y YEAR, bits BIT(12), e ENUM('x', 'yy'), j JSON)");
  Exec("INSERT INTO exact VALUES (x'00ff0a0d5c27', 'a€😀',"
       " 12345678901234567890.12345678901234567890,"
       " 18446744073709551615, '0000-00-00', '0000-00-00 00:00:00', '-838:59:59', 2155,"
       " b'101000000101', 'yy', '{\"k\": [1, 2]}')");
  const QList<QByteArray> row = FirstRow("SELECT * FROM exact");
  const QList<QByteArray> expected = {
      QByteArray("\x00\xff\x0a\x0d\x5c\x27", 6),
      "a€😀",
      "12345678901234567890.12345678901234567890",
      "18446744073709551615",
      "0000-00-00",
      "0000-00-00 00:00:00",
      "-838:59:59",
      "2155",
      QByteArray("\x0a\x05", 2),
      "yy",
      "{\"k\": [1, 2]}",
  };
  EXPECT_EQ(row, expected);
}

struct TypeCase {
  const char* declared;
  TFieldType type;
  int size;
};

// The mapping the README states, one case per row of it.
const TypeCase kTypes[] = {
    {"TINYINT(1)", ftBoolean, 0},         {"BOOLEAN", ftBoolean, 0},
    {"TINYINT", ftSmallint, 0},           {"SMALLINT", ftSmallint, 0},
    {"SMALLINT UNSIGNED", ftWord, 0},     {"YEAR", ftSmallint, 0},
    {"MEDIUMINT", ftInteger, 0},          {"INT", ftInteger, 0},
    {"INT UNSIGNED", ftBCD, 0},           {"BIGINT", ftBCD, 0},
    {"BIGINT UNSIGNED", ftBCD, 0},        {"DECIMAL(12,3)", ftBCD, 3},
    {"FLOAT", ftFloat, 0},                {"DOUBLE", ftFloat, 0},
    {"DATE", ftDate, 0},                  {"TIME", ftTime, 0},
    {"DATETIME(3)", ftDateTime, 0},       {"TIMESTAMP NULL", ftDateTime, 0},
    {"CHAR(7)", ftString, 7},             {"VARCHAR(300)", ftString, 300},
    {"ENUM('a', 'bbbb')", ftString, 4},   {"SET('a', 'bb')", ftString, 4},
    {"TINYTEXT", ftMemo, 0},              {"MEDIUMTEXT", ftMemo, 0},
    {"LONGTEXT", ftMemo, 0},              {"JSON", ftMemo, 0},
    {"BINARY(6)", ftBytes, 6},            {"VARBINARY(20)", ftVarBytes, 20},
    {"BIT(12)", ftBytes, 2},              {"TINYBLOB", ftBlob, 0},
    {"BLOB", ftBlob, 0},                  {"LONGBLOB", ftBlob, 0},
    {"GEOMETRY", ftTypedBinary, 0},       {"POINT", ftTypedBinary, 0},
};

TEST_P(MariadbDriverTest, TypesMapAlikeInTheCatalogueAndInAResult) {
  QStringList columns;
  for (int i = 0; i < int(std::size(kTypes)); ++i)
    columns << QString("c%1 %2").arg(i).arg(kTypes[i].declared);
  Exec(("CREATE TABLE typed (" + columns.join(", ") + ")").toUtf8());
  Exec("CREATE TABLE counted (id INT AUTO_INCREMENT PRIMARY KEY)");
  const TableStructure structure = connection_->ReadStructure("typed");
  auto cursor = connection_->OpenCursor("SELECT * FROM typed");
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(structure.Fields.size(), int(std::size(kTypes)));
  ASSERT_EQ(cursor->Columns().size(), int(std::size(kTypes)));
  for (int i = 0; i < int(std::size(kTypes)); ++i) {
    SCOPED_TRACE(kTypes[i].declared);
    EXPECT_EQ(structure.Fields[i].DataType, kTypes[i].type);
    EXPECT_EQ(structure.Fields[i].Size, kTypes[i].size);
    EXPECT_EQ(cursor->Columns()[i].DataType, kTypes[i].type);
    EXPECT_EQ(cursor->Columns()[i].Size, kTypes[i].size);
  }
  EXPECT_EQ(connection_->ReadStructure("counted").Fields.value(0).DataType, ftAutoInc);
}

// A result closed half read is stopped on the server, not read to its end: the server's own
// count of the bytes it sent the link stays a small part of the result's 200 MB.
TEST_P(MariadbDriverTest, AHalfReadResultIsStoppedOnTheServerNotReadToItsEnd) {
  auto cursor = connection_->OpenCursor("SELECT seq, repeat('x', 100) FROM seq_1_to_2000000");
  ASSERT_NE(cursor, nullptr);
  RowStore rows(2);
  ASSERT_TRUE(cursor->Fetch(rows, 100));
  cursor->Close();
  EXPECT_FALSE(cursor->Fetch(rows, 100));
  const QList<QByteArray> sent = FirstRow("SHOW SESSION STATUS LIKE 'Bytes_sent'");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_LT(sent[1].toLongLong(), 20'000'000);
  EXPECT_EQ(FirstRow("SELECT 40 + 2"), QList<QByteArray>{"42"});
}

TEST_P(MariadbDriverTest, DataDefinitionBeforeAResultSetIsRefusedBeforeAnythingRuns) {
  Exec("CREATE TABLE log (entry INT)");
  const struct {
    const char* sql;
    const char* named;
  } cases[] = {
      {"INSERT INTO log VALUES (1); CREATE TABLE made (a INT); SELECT * FROM log", "CREATE TABLE"},
      {"INSERT INTO log VALUES (1); ALTER TABLE log ADD b INT; SELECT * FROM log", "ALTER TABLE"},
      {"DROP TABLE IF EXISTS gone; SELECT 1", "DROP TABLE"},
      {"CREATE OR REPLACE VIEW v AS SELECT 1; SELECT * FROM v", "CREATE VIEW"},
      {"TRUNCATE log; SELECT 1", "TRUNCATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      connection_->OpenCursor(c.sql);
      ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message, QString("A text that returns a result set cannot hold %1: the server"
                                   " commits it at once; run %1 on its own")
                               .arg(c.named));
    }
  }
  // A temporary table commits nothing: it may come first.
  EXPECT_EQ(FirstRow("CREATE TEMPORARY TABLE scratch (a INT); INSERT INTO scratch VALUES (4);"
                     " SELECT a FROM scratch"),
            QList<QByteArray>{"4"});
  EXPECT_EQ(FirstRow("SELECT count(*) FROM log"), QList<QByteArray>{"0"});
}

TEST_P(MariadbDriverTest, TheLoginPromptAsksOnceAndAWrongAnswerIsTheServersRefusal) {
  LoginCredentials::ForgetAll();
  Alias alias = mariadbtest::AliasFor(mariadbtest::Server().database);
  int asked = 0;
  const LoginPrompt prompt = mariadbtest::PasswordPrompt(&asked);
  auto first = ConnectAlias(alias, prompt);
  auto second = ConnectAlias(alias, prompt);
  EXPECT_EQ(asked, 1);  // the second connection takes the remembered answer
  LoginCredentials::ForgetAll();

  const LoginPrompt wrong = [](const QString&, QString&, QString& password) {
    password = "not the password";
    return true;
  };
  try {
    ConnectAlias(alias, wrong);
    ADD_FAILURE() << "connected";
  } catch (const EDBEngineError& e) {
    EXPECT_TRUE(e.Message.startsWith("Access denied for user 'brodex_test'"))
        << e.Message.toStdString();
  }
  const LoginPrompt cancel = [](const QString&, QString&, QString&) { return false; };
  try {
    ConnectAlias(alias, cancel);
    ADD_FAILURE() << "connected";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Login cancelled");
  }
  // Without a prompt there is nobody to ask: the server's refusal stands.
  EXPECT_THROW(ConnectAlias(alias, nullptr), EDBEngineError);
}

// The test ends the program's connection on the server, as a server restart or an idle
// time-out would.
TEST_P(MariadbDriverTest, ALostLinkConnectsAgainOutsideATransactionAndSaysSoInsideOne) {
  Exec("CREATE TABLE log (entry INT)");
  auto killer = mariadbtest::Connect(mariadbtest::AliasFor(mariadbtest::Server().database));
  const QByteArray id = FirstRow("SELECT CONNECTION_ID()").value(0);
  killer->Execute("KILL CONNECTION " + id);
  // Outside a transaction the failure says the link is gone, and the next statement works.
  EXPECT_THROW(connection_->Execute("INSERT INTO log VALUES (1)"), EConnectionLost);
  EXPECT_EQ(connection_->Execute("INSERT INTO log VALUES (2)"), 1);

  Exec("BEGIN");
  Exec("INSERT INTO log VALUES (3)");
  EXPECT_TRUE(connection_->InTransaction());
  const QByteArray again = FirstRow("SELECT CONNECTION_ID()").value(0);
  killer->Execute("KILL CONNECTION " + again);
  try {
    connection_->Execute("INSERT INTO log VALUES (4)");
    ADD_FAILURE() << "ran";
  } catch (const EConnectionLost& e) {
    EXPECT_TRUE(e.Message.endsWith(
        "The connection was lost: the open transaction was rolled back by the server, and"
        " statements now run in autocommit."))
        << e.Message.toStdString();
  }
  EXPECT_FALSE(connection_->InTransaction());
  EXPECT_EQ(FirstRow("SELECT group_concat(entry) FROM log"), QList<QByteArray>{"2"});
}

INSTANTIATE_TEST_SUITE_P(Mariadb, MariadbDriverTest, ::testing::Values(Engine::Mariadb),
                         pgtest::EngineName);

}  // namespace
