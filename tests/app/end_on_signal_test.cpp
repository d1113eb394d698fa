// SIGTERM and SIGHUP end the program in every state, not only while its main event loop is
// idle: with an error box open, while the wait box waits for the engine, with the login dialog
// open, and while still starting (a failed --alias shows its box before the main loop runs).
// The statement boxes are saved first. The built program is ended by real signals in those
// states; in this process, the boxes are seen saved at the moment the program would end.
#include "ShellFixture.h"

#include "app/EndOnSignal.h"
#include "app/StatementBoxText.h"
#include "forms/LoginDialog.h"
#include "forms/WaitBox.h"
#include "userfiles/StatementBoxFile.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A PostgreSQL server as far as a connection attempt sees it: it either never answers, or
// asks for a password (which makes the program show its login dialog).
class FakeServer {
 public:
  enum class Mode { NeverAnswers, AsksForPassword };

  explicit FakeServer(Mode mode) : mode_(mode) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~FakeServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
    for (int client : clients_) ::close(client);
  }

  int Port() const { return port_; }
  // Connections taken; password requests sent.
  std::atomic<int> Connections{0};
  std::atomic<int> PasswordRequests{0};

 private:
  void Serve() {
    while (!stopping_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      clients_.push_back(client);
      ++Connections;
      if (mode_ == Mode::AsksForPassword) AskForPassword(client);
    }
  }

  // Declines encryption and answers the start-up message with a clear-text password request.
  void AskForPassword(int client) {
    for (;;) {
      unsigned char header[8];
      if (::recv(client, header, sizeof header, MSG_WAITALL) != sizeof header) return;
      const std::uint32_t length =
          (header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
      const std::uint32_t code =
          (header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7];
      if (length == 8 && (code == 80877103 || code == 80877104)) {  // SSL or GSS request
        ::send(client, "N", 1, MSG_NOSIGNAL);
        continue;
      }
      std::vector<char> rest(length > 8 ? length - 8 : 0);
      if (!rest.empty()) ::recv(client, rest.data(), rest.size(), MSG_WAITALL);
      const char request[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
      ::send(client, request, sizeof request, MSG_NOSIGNAL);
      ++PasswordRequests;
      return;
    }
  }

  Mode mode_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::vector<int> clients_;
  std::thread thread_;
};

bool WaitFor(const std::function<bool()>& condition, int ms = 20000) {
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < ms) QTest::qWait(20);
  return condition();
}

struct ProgramState {
  const char* name;
  QStringList arguments;
  std::optional<FakeServer::Mode> server;
};

// The built program in `state`, then `signal`: it ends, with exit status 0, and what it kept
// is there at the next start.
void EndTheProgram(const ProgramState& state, int signal) {
  QTemporaryDir config;
  std::optional<FakeServer> server;
  if (state.server) server.emplace(*state.server);
  {
    QFile aliases(config.filePath("aliases.ini"));
    ASSERT_TRUE(aliases.open(QIODevice::WriteOnly));
    const int port = server ? server->Port() : 1;
    aliases.write(QStringLiteral("[Far]\nDriver=POSTGRESQL\nHost=127.0.0.1\nPort=%1\n"
                                 "Database=sales\nUser=alice\nSSLMode=disable\n")
                      .arg(port)
                      .toUtf8());
  }
  const QString keptPath = config.filePath("statement-boxes");
  data::StatementBoxFile(keptPath).Save({"SELECT 'kept'", "UPDATE t SET x = 1"});
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("BRODEX_CONFIG_DIR", config.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(BRODEX_SQL_PROGRAM, state.arguments);
  ASSERT_TRUE(program.waitForStarted());
  // The state is reached: the server was reached, or the windows are made (the slot lock of
  // the kept boxes appears with the main window); then the box has time to come up.
  if (state.server == FakeServer::Mode::NeverAnswers)
    ASSERT_TRUE(WaitFor([&] { return server->Connections > 0; }));
  else if (state.server == FakeServer::Mode::AsksForPassword)
    ASSERT_TRUE(WaitFor([&] { return server->PasswordRequests > 0; }));
  else
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(keptPath + ".lock"); }));
  QTest::qWait(1500);
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();

  QElapsedTimer ending;
  ending.start();
  ::kill(static_cast<pid_t>(program.processId()), signal);
  const bool ended = program.waitForFinished(15000);
  if (!ended) {
    program.kill();
    program.waitForFinished();
  }
  ASSERT_TRUE(ended) << "still running after the signal";
  std::printf("[ ended in %lld ms ]\n", static_cast<long long>(ending.elapsed()));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const std::optional<data::KeptStatements> kept = data::StatementBoxFile(keptPath).Load();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Result, "SELECT 'kept'");
  EXPECT_EQ(kept->Update, "UPDATE t SET x = 1");
}

TEST(EndOnSignalProgram, SigtermAndSighupEndTheProgramInEveryState) {
  const ProgramState states[] = {
      {"error box while starting (unknown alias)", {"--alias", "Nowhere"}, std::nullopt},
      {"wait box (a server that never answers)", {"--alias", "Far"},
       FakeServer::Mode::NeverAnswers},
      {"login dialog", {"--alias", "Far"}, FakeServer::Mode::AsksForPassword},
  };
  for (const ProgramState& state : states) {
    for (const int signal : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(state.name) + (signal == SIGTERM ? ", SIGTERM" : ", SIGHUP"));
      EndTheProgram(state, signal);
    }
  }
}

// In this process: the kept boxes are saved, with what was typed a moment before, by the
// time the program ends from within a real modal box. The end itself closes the box here
// (the program's own end leaves the process).
class EndOnSignalWindows : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    AddSqliteAlias("work", MakeDatabase("work.sqlite", "CREATE TABLE t (x);"));
    StartProgram();
    ConnectTo("work");
    ASSERT_TRUE(Connected());
    EndProgramOnSignals([this] {
      ++ends;
      keptAtEnd = data::StatementBoxFile(dir.filePath("statement-boxes")).Load();
      CloseModalBox();
    });
  }

  void TearDown() override {
    EndProgramOnSignals([] {});
    ShellFixture::TearDown();
  }

  static void CloseModalBox() {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
  }

  // Raises `signal` once `ready` holds; closes the modal box after a while if nothing ended
  // the program, so that a missed signal fails the test instead of hanging it.
  void SignalWhen(int signal, std::function<bool()> ready) {
    auto* poll = new QTimer(frmMain);
    QObject::connect(poll, &QTimer::timeout, [poll, signal, ready] {
      if (!ready()) return;
      poll->deleteLater();
      ::kill(::getpid(), signal);
    });
    poll->start(50);
    QTimer::singleShot(8000, frmMain, [] { CloseModalBox(); });
  }

  static bool WaitBoxShown() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<forms::WaitBox*>(window) && window->isVisible()) return true;
    return false;
  }

  int ends = 0;
  std::optional<data::KeptStatements> keptAtEnd;
};

TEST_F(EndOnSignalWindows, TheBoxesAreSavedBeforeTheProgramEndsFromAModalBox) {
  const QString longWork =
      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000) "
      "SELECT count(*) FROM c";
  struct State {
    const char* name;
    std::function<bool()> ready;
    std::function<void()> open;  // returns once the box has closed
  };
  const State states[] = {
      {"error box", [] { return QApplication::activeModalWidget() != nullptr; },
       [] {
         QMessageBox box(QMessageBox::Critical, "Error", "Error executing SQL statement.",
                         QMessageBox::Ok, frmMain);
         box.exec();
       }},
      {"login dialog", [] { return QApplication::activeModalWidget() != nullptr; },
       [] {
         forms::LoginDialog dialog("Sales", "alice", frmMain);
         dialog.exec();
       }},
      {"wait box", [] { return WaitBoxShown(); },
       [] { QTest::keyClick(frmMain->memUpdateSQL, Qt::Key_Return, Qt::ControlModifier); }},
  };
  for (const State& state : states) {
    for (const int signal : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(state.name) + (signal == SIGTERM ? ", SIGTERM" : ", SIGHUP"));
      ends = 0;
      keptAtEnd.reset();
      const QString typed = QStringLiteral("%1 -- %2").arg(longWork).arg(signal);
      ReplaceStatementBoxText(frmMain->memUpdateSQL, typed);  // within the save delay
      SignalWhen(signal, state.ready);
      state.open();
      EXPECT_EQ(ends, 1);
      ASSERT_TRUE(keptAtEnd.has_value());
      EXPECT_EQ(keptAtEnd->Update, EditorText(frmMain->memUpdateSQL));
      EXPECT_EQ(keptAtEnd->Update, typed);
      dialogs.Boxes.clear();  // the cancelled statement's error box
    }
  }
}

}  // namespace
