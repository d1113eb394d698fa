// SIGTERM (log-out, shutdown, kill) and SIGHUP (the terminal that started the program closed)
// end the program whatever it is doing: idle, with a message box or the login dialog open,
// while the wait box waits for the engine, or still starting up. What the program keeps
// between runs (the statement boxes) is saved first, on the window thread; then the process
// ends at once with exit status 0. It does not unwind: a modal box, a handler waiting for
// its engine call or an engine call that has not returned cannot be unwound safely, and an
// engine rolls back a transaction that was not committed when its connection goes.
#pragma once

#include <QObject>
#include <functional>

// Announces, on the window thread, that a signal ends the program. What keeps state across
// runs saves it in a direct connection to Ending: the process ends as soon as it returns.
class ProgramEnding : public QObject {
  Q_OBJECT

 public:
  static ProgramEnding& Instance();

 signals:
  void Ending();
};

// Ends the process now with exit status 0, running no exit handlers.
[[noreturn]] void EndProcessNow();

// Call after the application object exists. A signal is noticed by whichever event loop the
// window thread runs (the main one, a modal box's, the wait for long work), which then emits
// Ending and calls `end`. Calling again replaces `end` (tests end differently).
void EndProgramOnSignals(std::function<void()> end = EndProcessNow);
