// The classic faces the layouts name resolve to installed metric-compatible faces.
#include "forms/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The substitutes are installed before any QFont below is built; QFontInfo reports the family
// actually matched, not the name asked for.
TEST(FontSubstitutes, ClassicFacesResolveToLiberationFaces) {
  forms::InstallFontSubstitutes();
  struct Case {
    const char *requested, *resolved;
  } cases[] = {
      {"MS Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"FixedSys", "Liberation Mono"},
  };
  for (const Case& c : cases) {
    // A target face that is not installed skips the test instead of failing it, since the request
    // would then match some other face.
    if (!QFontDatabase::families().contains(c.resolved)) {
      GTEST_SKIP() << c.resolved << " is not installed (scripts/install-deps installs it)";
    }
    EXPECT_EQ(QFontInfo(QFont(c.requested)).family(), c.resolved) << c.requested;
  }
}

}  // namespace
