// Connecting: alias values reach libpq as single keywords (never as a connection string), the
// login prompt appears only when the server wants a password libpq lacks, its answer is kept
// in memory by where the alias points, and every refusal carries the engine's own words.
#include "EngineFixture.h"
#include "PgTestServer.h"

#include "data/Exceptions.h"
#include "data/LoginCredentials.h"
#include "data/postgres/PostgresDriver.h"
#include "data/RowStore.h"
#include "support/MessageThrown.h"

#include <gmock/gmock.h>
#include <csignal>
#include <unistd.h>

extern char** environ;

using namespace data;
using ::testing::HasSubstr;

namespace {

class PostgresLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (pgtest::Server().port == 0) {
      if (pgtest::ServerBinariesPresent()) FAIL() << "the PostgreSQL test server did not start";
      GTEST_SKIP() << "no PostgreSQL server binaries on this machine";
    }
    // Answers are remembered for the whole process: each test starts with none.
    LoginCredentials::ForgetAll();
  }
  Alias MakeAlias(const char* name) {
    Alias alias = pgtest::AliasFor(pgtest::Server(), pgtest::Server().database);
    alias.Name = name;
    return alias;
  }
  QString ConnectError(const Alias& alias, const LoginPrompt& prompt) {
    const QString message = testsupport::MessageThrownBy<EDatabaseError>([&] { ConnectPostgres(alias, prompt); });
    return message == testsupport::kNothingThrown ? QString("connected") : message;
  }
};

QByteArray Scalar(Connection& connection, const QByteArray& sql) {
  auto cursor = connection.OpenCursor(sql);
  RowStore rows(1);
  cursor->Fetch(rows, 1);
  return rows.Value(0, 0).toByteArray();
}

TEST_F(PostgresLoginTest, AliasValuesNeverActAsConnectionStrings) {
  struct Case {
    const char* database;
    const char* user;
    const char* message;
  };
  const Case cases[] = {
      {"host=elsewhere dbname=x", nullptr, "database \"host=elsewhere dbname=x\" does not exist"},
      {"postgresql://elsewhere/x", nullptr, "database \"postgresql://elsewhere/x\" does not exist"},
      {nullptr, "brodex_test host=elsewhere",
       "password authentication failed for user \"brodex_test host=elsewhere\""},
  };
  for (const Case& c : cases) {
    Alias alias = MakeAlias("literal");
    if (c.database != nullptr) alias.Database = c.database;
    if (c.user != nullptr) alias.User = c.user;
    EXPECT_EQ(ConnectError(alias, pgtest::PasswordPrompt(pgtest::Server())), c.message);
  }
}

TEST_F(PostgresLoginTest, UnreachableServerFailsWithoutAskingAndTheDriverCarriesOn) {
  int prompts = 0;
  Alias refused = MakeAlias("refused");
  refused.Port = 1;
  EXPECT_THAT(ConnectError(refused, pgtest::PasswordPrompt(pgtest::Server(), &prompts)).toStdString(),
              HasSubstr("Connection refused"));
  Alias unknown = MakeAlias("unknown-host");
  unknown.Host = "no-such-host.invalid";
  EXPECT_THAT(ConnectError(unknown, pgtest::PasswordPrompt(pgtest::Server(), &prompts)).toStdString(),
              HasSubstr("could not translate host name"));
  EXPECT_EQ(prompts, 0);
  EXPECT_EQ(ConnectError(MakeAlias("reachable"), pgtest::PasswordPrompt(pgtest::Server())),
            "connected");
}

TEST_F(PostgresLoginTest, WrongPasswordGivesTheServersMessageAndIsNotKept) {
  const Alias alias = MakeAlias("wrong-password");
  int prompts = 0;
  const LoginPrompt wrong = [&prompts](const QString&, QString&, QString& password) {
    ++prompts;
    password = "not the password";
    return true;
  };
  EXPECT_EQ(ConnectError(alias, wrong), "password authentication failed for user \"brodex_test\"");
  EXPECT_EQ(ConnectError(alias, pgtest::PasswordPrompt(pgtest::Server(), &prompts)), "connected");
  EXPECT_EQ(prompts, 2);
}

TEST_F(PostgresLoginTest, CancelledLoginIsNotAnEngineError) {
  const LoginPrompt cancel = [](const QString&, QString&, QString&) { return false; };
  try {
    ConnectPostgres(MakeAlias("cancelled"), cancel);
    ADD_FAILURE() << "connected without a password";
  } catch (const EDBEngineError& error) {
    ADD_FAILURE() << "engine error: " << error.what();
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message, "Login cancelled");
  }
  EXPECT_EQ(ConnectError(MakeAlias("cancelled"), pgtest::PasswordPrompt(pgtest::Server())),
            "connected");
}

TEST_F(PostgresLoginTest, PromptOncePerAliasAndRunWithTheUserItGives) {
  Alias alias = MakeAlias("asked-once");
  alias.User.clear();
  int prompts = 0;
  QString askedAlias, offeredUser = "unset";
  const LoginPrompt prompt = [&](const QString& name, QString& user, QString& password) {
    ++prompts;
    askedAlias = name;
    offeredUser = user;
    user = pgtest::Server().user;
    password = pgtest::Server().password;
    return true;
  };
  auto first = ConnectPostgres(alias, prompt);
  EXPECT_EQ(Scalar(*first, "SELECT current_user"), pgtest::Server().user.toUtf8());
  // A streaming result makes the driver open a second link for the catalogue.
  auto cursor = first->OpenCursor("SELECT g FROM generate_series(1, 100000) g");
  first->TableNames();
  first.reset();
  cursor.reset();
  auto second = ConnectPostgres(alias, prompt);
  EXPECT_EQ(Scalar(*second, "SELECT current_user"), pgtest::Server().user.toUtf8());

  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(askedAlias, "asked-once");
  EXPECT_EQ(offeredUser, "");
  // Nothing of the answer went into the environment that child processes would inherit.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    EXPECT_THAT(*entry, ::testing::Not(HasSubstr(pgtest::Server().password.toStdString())));
  }
}

TEST_F(PostgresLoginTest, ServerStoppedWhileConnectedFailsThenRecoversAfterRestart) {
  QTemporaryDir dir;
  pgtest::ScriptServer own(dir.filePath("own.info"));
  ASSERT_NE(own.Info().port, 0);
  const Alias alias = pgtest::AliasFor(own.Info(), own.Info().database);
  auto connection = ConnectPostgres(alias, pgtest::PasswordPrompt(own.Info()));
  EXPECT_EQ(Scalar(*connection, "SELECT 1"), "1");

  own.Stop();
  QString message;
  message = testsupport::MessageThrownBy<EDBEngineError>([&] { connection->Execute("SELECT 1"); });
  EXPECT_NE(message, testsupport::kNothingThrown);
  EXPECT_FALSE(message.isEmpty());
  EXPECT_THROW(connection->Execute("SELECT 1"), EDBEngineError);  // still down: no reconnect

  own.Restart();
  EXPECT_EQ(Scalar(*connection, "SELECT 2"), "2");
  EXPECT_EQ(ConnectError(alias, nullptr), "connected");  // the answer is still in memory
}

// libpq's own messages span lines ("... unexpectedly\n\tThis probably means ..."): the lines
// stay lines, without their tab indent, so the error box shows sentences, not one run-on line.
TEST_F(PostgresLoginTest, LibpqMessagesKeepTheirLines) {
  Alias refused = MakeAlias("refused-lines");
  refused.Port = 1;
  EXPECT_EQ(ConnectError(refused, nullptr),
            "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n"
            "Is the server running on that host and accepting TCP/IP connections?");

  // A backend that dies under a connection (its own server: the others are restarted too).
  QTemporaryDir dir;
  pgtest::ScriptServer own(dir.filePath("own.info"));
  ASSERT_NE(own.Info().port, 0);
  auto connection = ConnectPostgres(pgtest::AliasFor(own.Info(), own.Info().database),
                                    pgtest::PasswordPrompt(own.Info()));
  // Inside a transaction the link does not reconnect on its own, so the next statement meets
  // the dead backend whether or not its socket has closed yet (outside one, a link that sees
  // the hang-up first reconnects and meets the server's crash recovery instead).
  connection->Execute("BEGIN");
  const pid_t backend = Scalar(*connection, "SELECT pg_backend_pid()").toInt();
  ASSERT_EQ(kill(backend, SIGKILL), 0);
  QString message;
  message = testsupport::MessageThrownBy<EDBEngineError>([&] { connection->Execute("SELECT 1"); });
  // The transaction's fate follows on a line of its own.
  EXPECT_EQ(message,
            "server closed the connection unexpectedly\n"
            "This probably means the server terminated abnormally\n"
            "before or while processing the request.\n"
            "The connection was lost: the open transaction was rolled back by the server, and"
            " statements now run in autocommit.");
}

}  // namespace
