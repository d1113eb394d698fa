// The message of the failure a call raises, so a test compares it with the text the user would
// see in one line: EXPECT_EQ(MessageThrownBy<EFOpenError>([&] { Read(path); }), "Cannot ...").
// A call that raises nothing gives kNothingThrown, which no program message equals; a failure
// of another type escapes and fails the test as an uncaught exception.
#pragma once

#include "data/Exceptions.h"

#include <QString>
#include <utility>

namespace testsupport {

inline const QString kNothingThrown = QStringLiteral("(nothing was thrown)");

template <typename Failure = data::Exception, typename Call>
QString MessageThrownBy(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const Failure& failure) {
    return failure.Message;
  }
  return kNothingThrown;
}

}  // namespace testsupport
