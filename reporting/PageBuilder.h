// Places bands one under another on pages during a generation: starts pages with their page
// header, moves a band that does not fit to a new page (a band is never split while it fits
// on a page of its own; a taller one is cut between its lines), keeps a group's header with
// its first record, and reports progress between bands.
#pragma once

#include "reporting/Band.h"
#include "reporting/PageModel.h"

#include <functional>

namespace reporting {

struct PageSettings;

class PageBuilder {
 public:
  // Raised inside a generation when the progress callback asks to stop.
  struct Cancelled {};

  PageBuilder(PageModel& model, const PageSettings& settings, Band* pageHeader,
              std::function<bool(int)> progress);

  void StartPage();
  // Runs the band's BeforePrint and, unless it declines, prints it (on a new page when it does
  // not fit on this one).
  void PrintBand(Band& band);
  // As PrintBand for both, but the first (a group's header) never ends a page alone: when
  // the two do not fit together on this page, both begin on the next one (for a second band
  // taller than a page, the first with the second's first line).
  void PrintKeptTogether(Band& first, Band& second);
  int PageNumber() const { return static_cast<int>(model_.pages.size()); }

 private:
  PrintContext Context();
  double RoomLeft() const;
  double RoomOnAFreshPage() const;
  // Puts a laid-out band at the current position; a new page first when it does not fit
  // here but fits on a page of its own (and may move), else cut over pages.
  void Place(BandLayout& layout, bool mayMoveToNextPage = true);
  void PlaceSplit(BandLayout& layout);
  void Append(std::vector<PageItem>& items, double shift);
  void ReportProgress();

  PageModel& model_;
  const PageSettings& settings_;
  Band* pageHeader_;
  std::function<bool(int)> progress_;
  const QString date_;
  double y_ = 0;               // mm: top of the next band on the current page
  double headerHeight_ = 0;    // mm: the page header's height on the current page
  bool pageHasBody_ = false;   // a band other than the page header printed on this page
};

}  // namespace reporting
