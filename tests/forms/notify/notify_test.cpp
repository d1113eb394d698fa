// The program's application object is the last net under every event handler: a failure that
// escapes a handler is shown in the default error display, and the program goes on handling
// events. This binary has its own main, as the net belongs to the one application object the
// process may have.
#include "data/Exceptions.h"
#include "forms/Application.h"
#include "support/RecordingDialogs.h"
#include "forms/TQApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <stdexcept>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Runs the given handler for each event of the user type it receives.
class Receiver : public QObject {
 public:
  std::function<void()> handler;
  int handled = 0;

  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++handled;
    if (handler) handler();
    return true;
  }
};

struct FailureCase {
  const char* title;
  std::function<void()> raise;
  const char* shown;
};

TEST(NotifySafetyNet, FailureInAHandlerIsReportedAndEventsGoOn) {
  const FailureCase cases[] = {
      {"program failure", [] { throw data::EDBEngineError("no such table: Straße"); },
       "no such table: Straße."},
      {"standard failure", [] { throw std::runtime_error("plain failure"); }, "plain failure."},
      {"anything else", [] { throw 42; }, "Unknown failure."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.title);
    forms::RecordingDialogs dialogs;
    Receiver receiver;
    receiver.handler = c.raise;

    // Sent directly, and posted through the event loop.
    QEvent sent(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &sent));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    ASSERT_EQ(dialogs.Boxes.size(), 2);
    for (const auto& box : dialogs.Boxes) {
      EXPECT_EQ(box.Text, QString::fromUtf8(c.shown));
      EXPECT_EQ(box.Icon, forms::MsgIcon::Error);
    }
    // The program goes on: the next event reaches its handler as usual.
    receiver.handler = nullptr;
    QEvent next(QEvent::User);
    EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &next));
    EXPECT_EQ(receiver.handled, 3);
    EXPECT_EQ(dialogs.Boxes.size(), 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  forms::TQApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
