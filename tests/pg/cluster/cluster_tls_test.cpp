// Verified TLS: with sslmode verify-full and the root certificate of the authority that signed
// the server's certificate, the alias connects over TLS. A host name the certificate is not
// made out to, or a root certificate of another authority, is refused with libpq's message
// before any password leaves the program: the login prompt is never asked, and the server
// never sees the user (its log, which records every authentication, does not name them).
#include "ClusterTest.h"

#include "data/LoginCredentials.h"
#include "data/postgres/PostgresDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace {

using namespace clustertest;
using ::testing::HasSubstr;

class VerifiedTls : public ClusterTest {
 protected:
  void SetUp() override {
    ClusterTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // A role of this process's own, so the server log's lines about it are this test's alone.
    role = QString("brodex_tls_%1").arg(QCoreApplication::applicationPid());
    OnPrimary(Cluster(), QString("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD '%2'")
                             .arg(role, Cluster().password)
                             .toUtf8());
  }

  data::Alias TlsAlias(const QString& name, const QString& host, const QString& rootCert) const {
    data::Alias alias = ClusterAlias(Cluster(), name, host, QString::number(Cluster().primaryPort),
                                     QString());
    alias.User = role;
    alias.SSLMode = "verify-full";
    alias.SSLRootCert = rootCert;
    return alias;
  }

  // Lines of the primary's log that name the role.
  QStringList LogLinesAboutRole() const {
    QFile log(Cluster().primaryLog);
    if (!log.open(QIODevice::ReadOnly)) return {"(log not readable)"};
    QStringList lines;
    for (const QByteArray& line : log.readAll().split('\n'))
      if (line.contains(role.toUtf8())) lines << QString::fromUtf8(line);
    return lines;
  }

  QString role;
};

TEST_F(VerifiedTls, TheRightRootCertificateConnectsOverTls) {
  int prompts = 0;
  auto connection = data::ConnectPostgres(TlsAlias("tls-right", Cluster().tlsHost, Cluster().ca),
                                          PasswordPrompt(Cluster(), &prompts));
  EXPECT_EQ(Scalar(*connection, "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"), "t");
  EXPECT_EQ(Scalar(*connection, "SELECT current_user"), role.toUtf8());
  EXPECT_EQ(prompts, 1);
}

TEST_F(VerifiedTls, WrongHostOrUnknownAuthorityIsRefusedBeforeAnyPassword) {
  struct Case {
    const char* name;
    QString host;
    QString rootCert;
    const char* message;
  };
  const Case cases[] = {
      {"tls-wrong-host", Cluster().host, Cluster().ca,
       "does not match host name \"127.0.0.1\""},
      {"tls-unknown-ca", Cluster().tlsHost, Cluster().otherCa, "certificate verify failed"},
  };
  for (const Case& c : cases) {
    const data::Alias alias = TlsAlias(c.name, c.host, c.rootCert);
    // Even a password already known for the alias stays in the program.
    data::LoginCredentials::Remember(alias, {role, Cluster().password});
    int prompts = 0;
    const std::string message =
        Failure([&] { data::ConnectPostgres(alias, PasswordPrompt(Cluster(), &prompts)); });
    EXPECT_THAT(message, HasSubstr(c.message)) << c.name;
    EXPECT_EQ(prompts, 0) << c.name;
  }
  // The server logs a refused handshake at once; give it a moment all the same.
  QThread::msleep(300);
  EXPECT_EQ(LogLinesAboutRole(), QStringList());

  // The check sees a login when there is one: the right certificate names the role at once.
  data::ConnectPostgres(TlsAlias("tls-control", Cluster().tlsHost, Cluster().ca),
                        PasswordPrompt(Cluster()));
  QThread::msleep(300);
  EXPECT_THAT(LogLinesAboutRole().join('\n').toStdString(), HasSubstr("connection authorized"));
}

}  // namespace
