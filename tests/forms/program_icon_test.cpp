// The program icon: one drawing behind the windows' icon, the hicolor PNGs and the SVG kept
// in the source tree (written by brodex-icon), so the three cannot drift apart.
#include "forms/ProgramIcon.h"
#include "forms/ProgramIconDrawing.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ProgramIcon, SvgInTheSourceTreeIsTheDrawing) {
  QFile kept(BRODEX_SOURCE_DIR "/resources/desktop/org.brodex.BrodexSQL.svg");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "run: build/forms/brodex-icon DIR NAME";
  EXPECT_EQ(kept.readAll(), forms::ProgramIconSvg());
}

TEST(ProgramIcon, PictureScalesToEverySize) {
  for (int size : {16, 32, 48, 256}) {
    const QImage image = forms::ProgramIconImage(size);
    ASSERT_EQ(image.size(), QSize(size, size));
    const auto at = [&](double x, double y) {
      return image.pixelColor(int(x * size / 32), int(y * size / 32));
    };
    EXPECT_EQ(at(0.5, 0.5).alpha(), 0) << size;                 // transparent ground
    EXPECT_EQ(at(20, 28).rgb(), QColor(Qt::white).rgb()) << size;  // the query sheet
    EXPECT_EQ(at(8, 15).rgb(), QColor(0, 128, 128).rgb()) << size;  // the drum's body
  }
  EXPECT_FALSE(forms::ProgramIcon().availableSizes().isEmpty());
}

}  // namespace
