// For information: seconds from pressing Return on a cluster alias in the main window's list
// to connected, when the first host of the alias accepts connections and never answers and
// the second is a real server, with a connect time-out of 2 seconds per host. The silent host
// costs its deadline, and no more: the figure is about 2.
#include "pg_support.h"

#include "app/Startup.h"
#include "app/frmMain.h"
#include "support/RecordingDialogs.h"
#include "support/SilentServer.h"
#include "data/drivers/RegisterDrivers.h"

#include <QApplication>
#include <QPushButton>
#include <vector>

namespace {

constexpr int kRounds = 3;

class ServerBehindASilentHost : public pgbench::ScriptServer {
 public:
  ServerBehindASilentHost() : ScriptServer("pg-test-server") {}

  void UseAlias(int silentPort) {
    data::Alias alias;
    alias.Name = "silent first";
    alias.Driver = "POSTGRESQL";
    alias.Host = "127.0.0.1," + Value("PGTEST_HOST");
    alias.Port = silentPort;
    alias.Ports = QString::number(silentPort) + "," + Value("PGTEST_PORT");
    alias.Database = Value("PGTEST_DATABASE");
    alias.User = Value("PGTEST_USER");
    alias.SSLMode = "disable";
    alias.ConnectTimeout = 2;
    Register({alias}, Value("PGTEST_PASSWORD"));
  }
};

bool Connected() { return frmMain->btnConnect->text() == "&Disconnect from database"; }

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testsupport::SilentServer silent;
  ServerBehindASilentHost server;
  server.UseAlias(silent.Port());
  forms::RecordingDialogs dialogs;
  // The window set's login prompt goes through the dialogs: the password is typed once.
  dialogs.LoginAnswers = {forms::RecordingDialogs::LoginAnswer{
      QString::fromUtf8(server.Value("PGTEST_USER")),
      QString::fromUtf8(server.Value("PGTEST_PASSWORD"))}};
  CreateWindowSet();
  frmMain->Show();

  std::vector<double> seconds;
  for (int round = 0; round < kRounds; ++round) {
    frmMain->lstAliases->setCurrentRow(0);
    seconds.push_back(pgbench::Seconds([] { frmMain->lstAliasesKeyPress(QChar(13)); }, [] {}));
    if (!Connected() || !dialogs.Boxes.isEmpty()) {
      std::printf("connect_silent_first_host_seconds: FAILED: %s\n",
                  dialogs.Boxes.isEmpty() ? "not connected"
                                          : qPrintable(dialogs.Boxes[0].Text));
      return 1;
    }
    frmMain->btnConnectClick();  // disconnect: the next round connects afresh
  }
  DestroyWindowSet();
  std::sort(seconds.begin(), seconds.end());
  std::printf("connect_silent_first_host_seconds: %.2f (information)\n", seconds[kRounds / 2]);
  std::fflush(stdout);
  return 0;
}
