/*
 * Tells the threads apart by comparing the current thread with the application object's, and by
 * LongWork's state. The Require checks go through Q_ASSERT_X, so release builds check nothing.
 */
#include "data/ThreadRules.h"

#include "data/LongWork.h"

#include <QCoreApplication>
#include <QThread>

namespace data {

bool OnWindowThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application == nullptr || QThread::currentThread() == application->thread();
}

bool MayUseEngine() {
  // This is checked first: while LongWork::Current() is set, the answer is yes whichever thread
  // asks.
  if (LongWork::Current() != nullptr) return true;
  return OnWindowThread() && !LongWorkInProgress();
}

void RequireWindowThread([[maybe_unused]] const char* where) {
  Q_ASSERT_X(OnWindowThread(), where, "REQUIRES: the window thread");
}

void RequireEngineThread([[maybe_unused]] const char* where) {
  Q_ASSERT_X(MayUseEngine(), where,
             "REQUIRES: the worker inside long work, or the window thread waiting for none");
}

}  // namespace data
