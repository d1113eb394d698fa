// Stepping through a box's earlier statements as a shell does: the typed text comes back past
// the newest, changes made to a recalled statement stay while stepping, and the ends stop.
#include "app/HistoryStepper.h"

#include <gtest/gtest.h>

namespace {

TEST(HistoryStepper, StepsBackAndForthAndRestoresTheTypedText) {
  HistoryStepper stepper;
  EXPECT_FALSE(stepper.Stepping());
  stepper.Begin({"newest", "middle", "oldest"});
  EXPECT_TRUE(stepper.Stepping());
  EXPECT_EQ(stepper.Newer("typed"), std::nullopt);  // nothing newer than what is typed
  EXPECT_EQ(stepper.Older("typed"), "newest");
  EXPECT_EQ(stepper.Older("newest"), "middle");
  EXPECT_EQ(stepper.Older("middle"), "oldest");
  EXPECT_EQ(stepper.Older("oldest"), std::nullopt);  // the box keeps the oldest
  EXPECT_EQ(stepper.Newer("oldest"), "middle");
  EXPECT_EQ(stepper.Newer("middle"), "newest");
  EXPECT_EQ(stepper.Newer("newest"), "typed");
  EXPECT_EQ(stepper.Newer("typed"), std::nullopt);
}

TEST(HistoryStepper, ChangesToRecalledStatementsStayWhileStepping) {
  HistoryStepper stepper;
  stepper.Begin({"SELECT 2", "SELECT 1"});
  EXPECT_EQ(stepper.Older(""), "SELECT 2");  // an empty box is typed text too
  EXPECT_EQ(stepper.Older("SELECT 2 FROM t"), "SELECT 1");
  EXPECT_EQ(stepper.Newer("SELECT 1"), "SELECT 2 FROM t");
  EXPECT_EQ(stepper.Newer("SELECT 2 FROM t"), "");
  // Changed back to the statement as run: nothing is kept for it any more.
  EXPECT_EQ(stepper.Older(""), "SELECT 2 FROM t");
  EXPECT_EQ(stepper.Older("SELECT 2"), "SELECT 1");
  EXPECT_EQ(stepper.Newer("SELECT 1"), "SELECT 2");
  // Starting afresh forgets every change.
  stepper.Begin({"SELECT 2", "SELECT 1"});
  EXPECT_EQ(stepper.Older("new typing"), "SELECT 2");
  EXPECT_EQ(stepper.Newer("SELECT 2"), "new typing");
}

TEST(HistoryStepper, NoStatementsNoSteps) {
  HistoryStepper stepper;
  EXPECT_EQ(stepper.Older("typed"), std::nullopt);
  stepper.Begin({});
  EXPECT_EQ(stepper.Older("typed"), std::nullopt);
  EXPECT_EQ(stepper.Newer("typed"), std::nullopt);
  stepper.Reset();
  EXPECT_FALSE(stepper.Stepping());
}

}  // namespace
