// A band report fed by callbacks instead of a data set: a page header on every page, a master
// record loop driven by OnNeedData, and sub-detail groups printed for each master record.
// Generate() runs the hooks in the order below and produces a page model:
//   BeforePrint; page 1 with its header; then while OnNeedData yields true, for each group in
//   order: its OnNeedData, and if that yields true its header, then per record the detail's
//   BeforePrint, elements and the next OnNeedData, then its footer.
// A band that does not fit on the current page goes to a new page whose header prints first;
// a group's header goes with its first record; a band taller than a page is cut between lines.
#pragma once

#include "reporting/Band.h"
#include "reporting/PageModel.h"
#include "reporting/SubDetail.h"

#include <QFont>
#include <QSizeF>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace reporting {

struct PageSettings {
  QSizeF paperSize{210.0, 297.0};  // mm, A4 portrait
  double leftMargin = 10;
  double topMargin = 10;
  double rightMargin = 10;
  double bottomMargin = 10;

  double BandWidth() const { return paperSize.width() - leftMargin - rightMargin; }
  double BodyBottom() const { return paperSize.height() - bottomMargin; }
};

// What a print of the report asks of the printer, before the user's own choice.
struct PrinterSettings {
  int copies = 1;
  bool duplex = false;
};

// Misuse of the report layer itself (not a failure of a hook, which travels out unchanged).
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PageBuilder;

class Report {
 public:
  explicit Report(QString title = QString());
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  QString Title;
  PageSettings Page;
  PrinterSettings Printer;
  QFont DefaultFont{QStringLiteral("Arial"), 10};

  // Once per generation, before page 1; printReport is true on entry, false prints nothing.
  std::function<void(Report& sender, bool& printReport)> BeforePrint;
  // The master record loop: each call that yields true prints one round of the groups.
  std::function<void(Report& sender, bool& moreData)> OnNeedData;

  Band* CreatePageHeader(const QString& name, double height);
  Band* PageHeader() const { return pageHeader_.get(); }
  // Groups print in the order they were added.
  SubDetail* AddSubDetail(const QString& name, double height);
  const std::vector<std::unique_ptr<SubDetail>>& SubDetails() const { return subDetails_; }

  // Called between bands with the number of the page being built; returning false stops the
  // generation, and the model comes back marked cancelled.
  using Progress = std::function<bool(int pageNumber)>;
  // Runs one whole generation. A failure raised by a hook ends it and travels out unchanged.
  // Raises ReportError when called while a generation of this report is running.
  PageModel Generate(const Progress& progress = Progress());

  // Ends the current page and starts the next one with its page header. Only meaningful while
  // a generation runs (the master's OnNeedData calls it); otherwise it does nothing.
  void NewPage();
  bool Generating() const { return builder_ != nullptr; }
  // The page being built, from 1; 0 outside a generation.
  int PageNumber() const;

 private:
  void RunMasterLoop(PageBuilder& builder);
  void PrintGroup(PageBuilder& builder, SubDetail& group);

  std::unique_ptr<Band> pageHeader_;
  std::vector<std::unique_ptr<SubDetail>> subDetails_;
  PageBuilder* builder_ = nullptr;
};

}  // namespace reporting
