// Painting the hex view of a 64 MiB block, scrolled to its middle, against the same view of a
// 1 KiB block: a paint formats only the rows in view, so the size of the block must not show.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "hexdump/HexDump.h"

namespace {

constexpr int kPaintsPerRound = 40;
constexpr int kRounds = 9;

// One hex view on its own sheet, showing a block of the given length from the given row on.
struct View {
  View(std::int32_t length, bool toMiddle) : bytes(static_cast<std::size_t>(length)) {
    for (std::size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<std::uint8_t>(i);
    hex = CreateHexView(&sheet);
    sheet.resize(760, 560);
    sheet.show();
    hex->SetDataLength(0);
    hex->SetData(bytes.data());
    hex->SetDataLength(length);
    if (toMiddle) hex->verticalScrollBar()->setValue(hex->RowCount() / 2);
    image = QImage(hex->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  }

  double SecondsToPaint() {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPaintsPerRound; ++i) hex->viewport()->render(&image);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  std::vector<std::uint8_t> bytes;
  QWidget sheet;
  THexDump* hex = nullptr;
  QImage image;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  View small(1024, false);
  View large(64 << 20, true);
  if (small.hex->RowsInView() != large.hex->RowsInView() ||
      small.hex->RowCount() < small.hex->RowsInView()) {
    std::fprintf(stderr, "hexdump_paint_scaling: the two views differ\n");
    return 1;
  }
  small.SecondsToPaint();  // glyph caches warm for both
  large.SecondsToPaint();
  std::vector<double> smallTimes, largeTimes;
  for (int round = 0; round < kRounds; ++round) {
    smallTimes.push_back(small.SecondsToPaint());
    largeTimes.push_back(large.SecondsToPaint());
  }
  std::printf("hexdump_paint_scaling: %.2f (target \u2264 1.2)\n",
              Median(largeTimes) / Median(smallTimes));
  return 0;
}
