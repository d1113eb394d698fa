#include "reporting/PageBuilder.h"

#include "reporting/Report.h"

namespace reporting {

namespace {
constexpr double kTolerance = 1e-6;  // mm: rounding of summed band heights
constexpr std::size_t kItemsPerPage = 128;  // a full page of a typical report, to grow once
}

PageBuilder::PageBuilder(PageModel& model, const PageSettings& settings, Band* pageHeader,
                         std::function<bool(int)> progress)
    : model_(model), settings_(settings), pageHeader_(pageHeader), progress_(std::move(progress)) {}

void PageBuilder::StartPage() {
  model_.pages.emplace_back();
  model_.pages.back().number = PageNumber();
  model_.pages.back().items.reserve(kItemsPerPage);
  y_ = settings_.topMargin;
  pageHasBody_ = false;
  if (pageHeader_ && pageHeader_->WantsToPrint()) {
    pageHeader_->PrintElements(ContextAt(y_));
    y_ += pageHeader_->Height;
  }
  ReportProgress();
}

void PageBuilder::PrintBand(Band& band) {
  if (!band.WantsToPrint()) return;
  // A band taller than a whole page would never fit: it prints where it is, clipped by paper.
  if (pageHasBody_ && y_ + band.Height > settings_.BodyBottom() + kTolerance) StartPage();
  band.PrintElements(ContextAt(y_));
  y_ += band.Height;
  pageHasBody_ = true;
  ReportProgress();
}

PrintContext PageBuilder::ContextAt(double top) {
  return PrintContext{&model_.pages.back(), settings_.leftMargin, top, settings_.BandWidth(),
                      PageNumber()};
}

void PageBuilder::ReportProgress() {
  if (progress_ && !progress_(PageNumber())) throw Cancelled{};
}

}  // namespace reporting
