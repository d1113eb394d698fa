// Which thread may call what. The program has two threads that share the data layer: the
// window thread (the application's own) and the worker, which runs long work while the window
// thread waits for it (see LongWork.h). The interfaces they share say in their headers which
// of the two may call each member; these checks keep the rules where they are cheap to check,
// in debug builds (a broken rule there is a data race that may show only rarely otherwise).
#pragma once

namespace data {

// True on the application's thread, and on any thread when there is no application object
// (the alias tool, a test without one: one thread then does everything).
bool OnWindowThread();

// Whether this thread may use an engine connection now: the worker while it runs long work,
// or the window thread while it waits for none (a connection serves one thread at a time).
bool MayUseEngine();

// Debug builds stop at a call from the wrong thread, naming `where`.
void RequireWindowThread(const char* where);
void RequireEngineThread(const char* where);

}  // namespace data
