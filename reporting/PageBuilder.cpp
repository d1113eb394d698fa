#include "reporting/PageBuilder.h"

#include "reporting/BandSplit.h"
#include "reporting/PageItemGeometry.h"
#include "reporting/Report.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

namespace reporting {

namespace {
constexpr double kTolerance = 1e-6;  // mm: rounding of summed band heights
constexpr std::size_t kItemsPerPage = 128;  // a full page of a typical report, to grow once

// How far down the band's first line reaches: the least bottom of its items.
double FirstLineDepth(const BandLayout& layout) {
  double depth = layout.height;
  for (const PageItem& item : layout.items) depth = std::min(depth, BottomOf(item));
  return depth;
}

}  // namespace

PageBuilder::PageBuilder(PageModel& model, const PageSettings& settings, Band* pageHeader,
                         std::function<bool(int)> progress)
    : model_(model),
      settings_(settings),
      pageHeader_(pageHeader),
      progress_(std::move(progress)),
      date_(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)) {}

void PageBuilder::StartPage() {
  model_.pages.emplace_back();
  model_.pages.back().number = PageNumber();
  model_.pages.back().items.reserve(kItemsPerPage);
  y_ = settings_.topMargin;
  headerHeight_ = 0;
  pageHasBody_ = false;
  if (pageHeader_ && pageHeader_->WantsToPrint()) {
    BandLayout header = pageHeader_->Layout(Context());
    Append(header.items, y_);
    headerHeight_ = header.height;
    y_ += header.height;
  }
  ReportProgress();
}

void PageBuilder::PrintBand(Band& band) {
  if (!band.WantsToPrint()) return;
  BandLayout layout = band.Layout(Context());
  Place(layout);
}

void PageBuilder::PrintKeptTogether(Band& first, Band& second) {
  if (!first.WantsToPrint()) return PrintBand(second);
  BandLayout firstLayout = first.Layout(Context());
  if (!second.WantsToPrint()) return Place(firstLayout);
  BandLayout secondLayout = second.Layout(Context());
  // A second band taller than a page is cut over pages anyway: its first line suffices.
  const double secondNeeds = secondLayout.height <= RoomOnAFreshPage() + kTolerance
                                 ? secondLayout.height
                                 : FirstLineDepth(secondLayout);
  if (pageHasBody_ && firstLayout.height + secondNeeds > RoomLeft() + kTolerance) StartPage();
  Place(firstLayout);
  // Even where the two do not fit together on a page of their own, the second follows the
  // first rather than leave it alone on this page.
  Place(secondLayout, false);
}

void PageBuilder::Place(BandLayout& layout, bool mayMoveToNextPage) {
  if (layout.height > RoomLeft() + kTolerance) {
    if (!mayMoveToNextPage || !pageHasBody_ ||
        layout.height > RoomOnAFreshPage() + kTolerance)
      return PlaceSplit(layout);
    StartPage();
  }
  Append(layout.items, y_);
  y_ += layout.height;
  pageHasBody_ = true;
  ReportProgress();
}

// Taller than a page: the band begins here and goes on over as many pages as it needs, each
// piece under the page header, every line whole on one page.
void PageBuilder::PlaceSplit(BandLayout& layout) {
  std::vector<Span> spans;
  spans.reserve(layout.items.size());
  for (const PageItem& item : layout.items) spans.push_back({TopOf(item), BottomOf(item)});
  const std::vector<double> cuts =
      SplitPoints(spans, layout.height, RoomLeft(), RoomOnAFreshPage());
  // Piece k holds the items that begin at or below cut k-1 and above cut k.
  std::vector<std::vector<PageItem>> pieces(cuts.size() + 1);
  for (std::size_t i = 0; i < layout.items.size(); ++i) {
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), spans[i].top + kTolerance);
    pieces[after - cuts.begin()].push_back(std::move(layout.items[i]));
  }
  double pieceTop = 0;
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    if (piece > 0) {
      StartPage();
      pieceTop = cuts[piece - 1];
    }
    Append(pieces[piece], y_ - pieceTop);
  }
  y_ += layout.height - pieceTop;
  pageHasBody_ = true;
  ReportProgress();
}

void PageBuilder::Append(std::vector<PageItem>& items, double shift) {
  std::vector<PageItem>& page = model_.pages.back().items;
  for (PageItem& item : items) {
    MoveDown(item, shift);
    page.push_back(std::move(item));
  }
}

double PageBuilder::RoomLeft() const { return settings_.BodyBottom() - y_; }

double PageBuilder::RoomOnAFreshPage() const {
  return settings_.BodyBottom() - settings_.topMargin - headerHeight_;
}

PrintContext PageBuilder::Context() {
  PrintContext context;
  context.page = &model_.pages.back();
  context.bandLeft = settings_.leftMargin;
  context.bandWidth = settings_.BandWidth();
  context.pageNumber = PageNumber();
  context.date = date_;
  return context;
}

void PageBuilder::ReportProgress() {
  if (progress_ && !progress_(PageNumber())) throw Cancelled{};
}

}  // namespace reporting
