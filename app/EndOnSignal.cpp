#include "app/EndOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may do almost nothing: it writes one byte to a socket, and the window
// thread's event loop reads it and ends the program there (the self-pipe pattern).
int signalSocket[2] = {-1, -1};

std::function<void()>& EndStep() {
  static std::function<void()> end;
  return end;
}

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}

// Takes every byte waiting, so that signals that came together end the program once.
void DrainSignalSocket() {
  char bytes[64];
  while (::recv(signalSocket[1], bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
  }
}

void EndOnSignal() {
  DrainSignalSocket();
  emit ProgramEnding::Instance().Ending();
  EndStep()();
}

}  // namespace

ProgramEnding& ProgramEnding::Instance() {
  static ProgramEnding ending;
  return ending;
}

void EndProcessNow() { ::_exit(0); }

void EndProgramOnSignals(std::function<void()> end) {
  EndStep() = std::move(end);
  if (signalSocket[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0) return;
  auto* notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read,
                                       QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { EndOnSignal(); });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}
