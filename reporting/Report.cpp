/*
 * Runs one generation of the report. Generate builds a PageBuilder over a fresh model and
 * publishes it in builder_ so NewPage and PageNumber work from hooks. It then loops over master
 * records, printing every sub-detail group for each one. Cancelling arrives as
 * PageBuilder::Cancelled and marks the model.
 */
#include "reporting/Report.h"

#include "reporting/PageBuilder.h"

namespace reporting {

Report::Report(QString title) : Title(std::move(title)) {}

Report::~Report() = default;

Band* Report::CreatePageHeader(const QString& name, double height) {
  pageHeader_ = std::make_unique<Band>(name, height, DefaultFont);
  return pageHeader_.get();
}

SubDetail* Report::AddSubDetail(const QString& name, double height) {
  subDetails_.push_back(std::make_unique<SubDetail>(name, height, DefaultFont));
  return subDetails_.back().get();
}

PageModel Report::Generate(const Progress& progress) {
  if (builder_) throw ReportError("The report is already being generated");
  PageModel model;
  model.title = Title;
  model.paperSize = Page.paperSize;
  PageBuilder builder(model, Page, pageHeader_.get(), progress);
  builder_ = &builder;
  // Resets builder_ on every exit, including hook failures, so the next Generate is not refused.
  struct ClearBuilder {
    PageBuilder*& builder;
    ~ClearBuilder() { builder = nullptr; }
  } clearBuilder{builder_};

  bool printReport = true;
  if (BeforePrint) BeforePrint(*this, printReport);
  // With printing declined, the model comes back with no pages and not marked cancelled.
  if (!printReport) return model;
  try {
    builder.StartPage();
    RunMasterLoop(builder);
  } catch (const PageBuilder::Cancelled&) {
    model.cancelled = true;
  }
  return model;
}

void Report::RunMasterLoop(PageBuilder& builder) {
  for (;;) {
    bool moreData = false;
    if (OnNeedData) OnNeedData(*this, moreData);
    if (!moreData) return;
    for (const auto& group : subDetails_) PrintGroup(builder, *group);
  }
}

void Report::PrintGroup(PageBuilder& builder, SubDetail& group) {
  bool moreData = group.NeedData();
  // An empty group with PrintIfEmpty still prints its header and footer, with no detail bands.
  if (!moreData && !group.PrintIfEmpty) return;
  if (group.Header() && moreData) {
    // The header goes with the group's first record: it never ends a page alone.
    builder.PrintKeptTogether(*group.Header(), group);
    moreData = group.NeedData();
  } else if (group.Header()) {
    builder.PrintBand(*group.Header());
  }
  while (moreData) {
    builder.PrintBand(group);
    moreData = group.NeedData();
  }
  if (group.Footer()) builder.PrintBand(*group.Footer());
}

void Report::NewPage() {
  if (builder_) builder_->StartPage();
}

int Report::PageNumber() const { return builder_ ? builder_->PageNumber() : 0; }

}  // namespace reporting
