// Typed passwords live in one store keyed by where an alias points (host, port, database,
// user): an alias pointed at another server or user asks again, so a password typed for one
// server never reaches another, and two aliases for one place share the answer.
#include "EngineFixture.h"
#include "PgTestServer.h"

#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/LoginCredentials.h"
#include "data/postgres/PostgresDriver.h"
#include "data/RowStore.h"
#include "data/Session.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

using namespace data;

namespace {

class PostgresPasswordStoreTest : public pgtest::PostgresTest {
 protected:
  void SetUp() override {
    pgtest::PostgresTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    LoginCredentials::ForgetAll();
    // Each prompt answers with the next password of the list and notes the user it was for.
    Session::Default().SetLoginPrompt([this](const QString&, QString& user, QString& password) {
      promptedUsers_ << user;
      if (answers_.isEmpty()) return false;
      password = answers_.takeFirst();
      return true;
    });
  }
  void TearDown() override {
    Session::Default().SetLoginPrompt(nullptr);
    Session::Default().SetRegistryPath(QString());
    LoginCredentials::ForgetAll();
  }

  // Writes the registry with these aliases and makes the session read it afresh (as a new
  // start after the alias tool changed an alias would).
  void UseAliases(const QList<Alias>& aliases) {
    const QString path = dir_.filePath("aliases.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(AliasRegistry::Format(aliases));
    file.close();
    Session::Default().SetRegistryPath(path);
  }
  static Alias Named(Alias alias, const QString& name) {
    alias.Name = name;
    return alias;
  }
  static QByteArray Scalar(const QString& aliasName, const QByteArray& sql) {
    auto cursor = Session::Default().OpenDatabase(aliasName).OpenCursor(sql);
    RowStore rows(1);
    cursor->Fetch(rows, 1);
    return rows.Value(0, 0).toByteArray();
  }

  QTemporaryDir dir_;
  QStringList answers_;
  QStringList promptedUsers_;
};

TEST_F(PostgresPasswordStoreTest, AnAliasPointedAtAnotherServerAsksAgain) {
  QTemporaryDir serverDir;
  pgtest::ScriptServer second(serverDir.filePath("second.info"));
  ASSERT_NE(second.Info().port, 0);
  const Alias first = pgtest::AliasFor(pgtest::Server(), pgtest::Server().database);
  const Alias other = pgtest::AliasFor(second.Info(), second.Info().database);
  // The second server's role has a password of its own: the first server's one is refused.
  ConnectPostgres(other, pgtest::PasswordPrompt(second.Info()))
      ->Execute("ALTER ROLE brodex_test PASSWORD 'second-server-only'");
  LoginCredentials::ForgetAll();

  UseAliases({Named(first, "Moving")});
  answers_ = {pgtest::Server().password};
  EXPECT_EQ(Scalar("Moving", "SHOW port"), QByteArray::number(first.Port));

  UseAliases({Named(other, "Moving")});
  answers_ = {"second-server-only"};
  EXPECT_EQ(Scalar("Moving", "SHOW port"), QByteArray::number(other.Port));
  EXPECT_EQ(promptedUsers_.size(), 2);

  // Back on the first server: its answer is still known, nothing is asked.
  UseAliases({Named(first, "Moving")});
  EXPECT_EQ(Scalar("Moving", "SHOW port"), QByteArray::number(first.Port));
  EXPECT_EQ(promptedUsers_.size(), 2);
}

TEST_F(PostgresPasswordStoreTest, OnePlaceOneAnswerAnotherUserAsksAgain) {
  const Alias first = pgtest::AliasFor(pgtest::Server(), pgtest::Server().database);
  const QString otherRole = QString("brodex_other_%1").arg(QCoreApplication::applicationPid());
  connection_->Execute(QString("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD "
                               "'other-role-only'").arg(otherRole).toUtf8());
  Alias asOther = Named(first, "Stores");
  asOther.User = otherRole;

  UseAliases({Named(first, "Sales"), Named(first, "Stores")});
  answers_ = {pgtest::Server().password};
  EXPECT_EQ(Scalar("Sales", "SELECT current_user"), pgtest::Server().user.toUtf8());
  EXPECT_EQ(Scalar("Stores", "SELECT current_user"), pgtest::Server().user.toUtf8());
  EXPECT_EQ(promptedUsers_, QStringList{pgtest::Server().user});

  UseAliases({Named(first, "Sales"), asOther});
  answers_ = {"other-role-only"};
  EXPECT_EQ(Scalar("Stores", "SELECT current_user"), otherRole.toUtf8());
  EXPECT_EQ(promptedUsers_, (QStringList{pgtest::Server().user, otherRole}));

  Session::Default().CloseDatabases();
  connection_->Execute(QString("DROP ROLE %1").arg(otherRole).toUtf8());
}

}  // namespace
