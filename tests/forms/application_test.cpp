// The default error display: caption, icon and the full-stop rule.
#include "data/Exceptions.h"
#include "forms/Application.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using forms::Application;
using forms::MsgIcon;
using forms::TApplication;

// One message and the text DisplayText is expected to make of it.
struct FullStopCase {
  const char* message;
  const char* shown;
};

// "." is 46: only a last character above it earns a full stop.
const FullStopCase kFullStopCases[] = {
    {"Cannot open file /tmp/none.TXT", "Cannot open file /tmp/none.TXT."},
    {"List index out of bounds (3", "List index out of bounds (3."},
    {"Error 42", "Error 42."},
    {"ends in a slash/", "ends in a slash/."},
    {"no such table: x_y", "no such table: x_y."},
    {"Already ends.", "Already ends."},
    {"List index out of bounds (-1)", "List index out of bounds (-1)"},
    {"Stop!", "Stop!"},
    {"a comma,", "a comma,"},
    {"a minus-", "a minus-"},
    {"trailing space ", "trailing space "},
    {"", ""},
};

// Worked cases: '3' is 51 and '/' is 47, so both get a stop; ')' is 41 and '-' is 45, so neither
// does; an empty message stays empty.
TEST(DefaultErrorDisplay, AppendsFullStopOnlyAfterCharactersAboveIt) {
  for (const FullStopCase& c : kFullStopCases) {
    EXPECT_EQ(TApplication::DisplayText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
        << "message: '" << c.message << "'";
  }
}

TEST(DefaultErrorDisplay, ShowsMessageUnderTitleWithErrorIcon) {
  // While the recorder lives, message boxes land in its Boxes list instead of on screen; the
  // caption comes from Application->Title.
  forms::RecordingDialogs dialogs;
  Application->Title = "Brodex SQL query tool";

  // A data exception and a plain std::runtime_error both go through the same display, each gaining
  // its full stop.
  Application->HandleException(data::EFOpenError("Cannot open file C:\\x.TXT"));
  Application->HandleException(std::runtime_error("plain failure"));

  // One box for each HandleException call, in call order.
  ASSERT_EQ(dialogs.Boxes.size(), 2);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Brodex SQL query tool");
  EXPECT_EQ(dialogs.Boxes[0].Text, "Cannot open file C:\\x.TXT.");
  EXPECT_EQ(dialogs.Boxes[0].Icon, MsgIcon::Error);
  EXPECT_EQ(dialogs.Boxes[1].Text, "plain failure.");
}

TEST(DefaultErrorDisplay, KeepsNonAsciiMessageText) {
  forms::RecordingDialogs dialogs;
  // Built with fromUtf8 so that ß is a single character; the last character is e, above the full
  // stop, so the stop is added.
  Application->HandleException(data::EDBEngineError(QString::fromUtf8("no such table: Straße")));
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Text, QString::fromUtf8("no such table: Straße."));
}

}  // namespace
