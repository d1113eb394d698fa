// Places bands one under another on pages during a generation: starts pages with their page
// header, moves a band that does not fit to a new page, and reports progress between bands.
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
  int PageNumber() const { return static_cast<int>(model_.pages.size()); }

 private:
  PrintContext ContextAt(double top);
  void ReportProgress();

  PageModel& model_;
  const PageSettings& settings_;
  Band* pageHeader_;
  std::function<bool(int)> progress_;
  double y_ = 0;               // mm: top of the next band on the current page
  bool pageHasBody_ = false;   // a band other than the page header printed on this page
};

}  // namespace reporting
