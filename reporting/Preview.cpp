/*
 * Shows a report's generated pages in a window and prints or saves them as PDF through
 * PageRenderer. Generation and output both share the closeRequested_ flag: closeEvent sets it, and
 * the progress callbacks and Print read it to stop. Toolbar clicks go through RunAction, which
 * keeps any exception and closes the window. RunPreview then ends its local event loop and
 * rethrows it. Every live preview is listed process-wide so that ClosePreviews can close those of
 * one report.
 */
#include "reporting/Preview.h"

#include "reporting/OutputProgress.h"
#include "reporting/PageRenderer.h"
#include "reporting/PdfFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace reporting {
namespace {

// Subtracted on each side of the viewport in PixelsPerMm.
constexpr int kPageGap = 16;  // px of grey around the page in the view

// The previews open now, so a report's previews can be closed from outside (a connection
// that ends takes its previews with it).
QList<Preview*>& OpenPreviews() {
  static QList<Preview*> previews;
  return previews;
}

}  // namespace

Preview::Preview(Report& report, PreviewOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(report), options_(std::move(options)) {
  setWindowTitle(report_.Title.isEmpty() ? tr("Print Preview")
                                         : tr("Print Preview - %1").arg(report_.Title));
  CreateControls();
  resize(760, 900);
  // Registered so ClosePreviews can find it; the destructor removes it again.
  OpenPreviews().append(this);
}

Preview::~Preview() { OpenPreviews().removeAll(this); }

void Preview::CreateControls() {
  auto* toolbar = new QHBoxLayout;
  auto addButton = [&](const char* name, const QString& caption, std::function<void()> action) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Each click runs through RunAction, so a failure from the action closes the window instead of
    // unwinding through Qt's event dispatch.
    connect(button, &QPushButton::clicked, this, [this, action] { RunAction(action); });
    toolbar->addWidget(button);
    // Collected so SetBusy can switch them all.
    buttons_ << button;
    return button;
  };
  addButton("btnFirst", tr("|< First"), [this] { FirstPage(); });
  addButton("btnPrior", tr("< Previous"), [this] { PriorPage(); });
  addButton("btnNext", tr("Next >"), [this] { NextPage(); });
  addButton("btnLast", tr("Last >|"), [this] { LastPage(); });
  addButton("btnZoomWidth", tr("Zoom to Width"), [this] { SetZoom(Zoom::ToWidth); });
  addButton("btnWholePage", tr("Whole Page"), [this] { SetZoom(Zoom::WholePage); });
  btnPrint_ = addButton("btnPrint", tr("&Print..."), [this] { Print(); });
  // Disabled when its option is unset; SetBusy disables it again after re-enabling every button.
  btnPrint_->setEnabled(options_.printer != nullptr);
  btnSavePdf_ = addButton("btnSavePdf", tr("Save as PDF..."), [this] { SaveAsPdfClick(); });
  btnSavePdf_->setEnabled(static_cast<bool>(options_.choosePdfFile));
  addButton("btnClose", tr("&Close"), [this] { close(); });
  toolbar->addStretch();
  labPage_ = new QLabel(this);
  toolbar->addWidget(labPage_);

  pageView_ = new QLabel;
  pageView_->setAlignment(Qt::AlignCenter);
  pageView_->setAccessibleName(tr("Report page"));
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(pageView_);
  scroll_->setWidgetResizable(true);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);

  labStatus_ = new QLabel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(toolbar);
  layout->addWidget(scroll_, 1);
  layout->addWidget(labStatus_);
}

bool Preview::Generate() {
  PageModel model;
  // Generated into a local model so a cancelled run leaves the pages already shown untouched.
  if (!GenerateInto(model, tr("Generating page %1..."))) return false;
  model_ = std::move(model);
  labStatus_->setText(model_.title);
  current_ = model_.pages.empty() ? 0 : 1;
  RefreshPage();
  return true;
}

bool Preview::GenerateInto(PageModel& model, const QString& status) {
  SetBusy(true);
  // Restores the buttons on every exit, including an exception from a report hook.
  struct EndBusy {
    Preview* preview;
    ~EndBusy() { preview->SetBusy(false); }
  } endBusy{this};
  // Between bands the other windows get their events, and closing this one stops the run.
  auto progress = [this, status](int page) {
    if (isVisible()) {
      labStatus_->setText(status.arg(page));
      // Events are processed only while visible. That lets a click on Close arrive mid-run and set
      // closeRequested_, which the return value passes back to stop the report.
      QCoreApplication::processEvents();
    }
    return !closeRequested_;
  };
  model = report_.Generate(progress);
  return !model.cancelled;
}

void Preview::SetBusy(bool busy) {
  // Close stays usable: closing the window stops a generation that runs.
  for (QPushButton* button : std::as_const(buttons_))
    if (button->objectName() != QLatin1String("btnClose")) button->setEnabled(!busy);
  // SetBusy(false) has just enabled every button, so these two are switched off again when their
  // option is unset.
  if (!options_.printer) btnPrint_->setEnabled(false);
  if (!options_.choosePdfFile) btnSavePdf_->setEnabled(false);
  if (!busy) labStatus_->setText(model_.title);  // the run's page count is no news any more
}

QString Preview::PageCountText() const {
  return tr("Page %1 of %2").arg(current_).arg(PageCount());
}

void Preview::ShowPage(int number) {
  if (PageCount() == 0) return;
  // Out-of-range requests stop at the ends: NextPage on page 5 of 5 asks for 6 and stays on 5, and
  // PriorPage on page 1 stays on 1.
  current_ = std::clamp(number, 1, PageCount());
  RefreshPage();
}

void Preview::SetZoom(Zoom zoom) {
  zoom_ = zoom;
  RefreshPage();
}

double Preview::PixelsPerMm() const {
  // For example, a 760x800 viewport leaves 728x768 once 16 px is taken from each side. On A4 that
  // gives 728/210 = 3.47 px/mm to width, and the whole page uses the smaller 768/297 = 2.59.
  // max(1, …) keeps the scale positive when the viewport is smaller than the gaps.
  const QSize view = scroll_->viewport()->size() - QSize(2 * kPageGap, 2 * kPageGap);
  const QSizeF paper = model_.paperSize;
  const double toWidth = std::max(1, view.width()) / paper.width();
  if (zoom_ == Zoom::ToWidth) return toWidth;
  return std::min(toWidth, std::max(1, view.height()) / paper.height());
}

void Preview::RefreshPage() {
  labPage_->setText(PageCountText());
  // With no pages, the view and its accessible text are emptied instead of indexing pages.
  if (current_ == 0) {
    pageView_->clear();
    pageView_->setAccessibleDescription(QString());
    return;
  }
  // The page is a picture: assistive technology reads its texts in printing order instead.
  pageView_->setAccessibleDescription(
      PageCountText() + u'\n' + model_.pages[current_ - 1].Texts().join(u'\n'));
  const QImage image =
      PageRenderer::RenderImage(model_.pages[current_ - 1], model_.paperSize, PixelsPerMm());
  pageView_->setPixmap(QPixmap::fromImage(image));
}

bool Preview::Print() {
  // A closed preview belongs to a report whose data may be gone (a connection that ended).
  if (!options_.printer || closeRequested_) return false;
  QPrinter& printer = *options_.printer;
  // The report's copies and duplex are set before choosePrinter, so the user's choice overrides
  // them.
  printer.setCopyCount(report_.Printer.copies);
  printer.setDuplex(report_.Printer.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
  printer.setPrintRange(QPrinter::AllPages);
  if (options_.choosePrinter && !options_.choosePrinter(printer)) return false;
  PageModel printed;
  // The report is regenerated into a separate model; the pages shown in model_ stay as they were.
  if (!GenerateInto(printed, tr("Printing page %1..."))) return false;
  // Printing to a file is saving a PDF file: the same whole-or-nothing writing.
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    return OutputPdf(printer.outputFileName(), printed, tr("Printing page %1 of %2..."),
                     [&printer](QPdfWriter& writer) {
                       writer.setResolution(printer.resolution());
                       writer.setTitle(printer.docName());
                       writer.setCreator(printer.creator());
                     });
  }
  const bool done = Output(printer, printed, tr("Printing page %1 of %2..."));
  // Cancelled or stopped output aborts the job, so the partial job is not left to print.
  if (!done) printer.abort();  // a print server drops the job
  return done;
}

bool Preview::SaveAsPdf(const QString& fileName) {
  return OutputPdf(fileName, model_, tr("Saving page %1 of %2..."), [this](QPdfWriter& writer) {
    // A fixed 1200 dpi gives the painting its scale through RenderDocument's logicalDpiX.
    writer.setResolution(1200);
    writer.setTitle(model_.title);
    writer.setCreator(QCoreApplication::applicationName());
  });
}

bool Preview::OutputPdf(const QString& fileName, const PageModel& model, const QString& text,
                        const std::function<void(QPdfWriter&)>& setUp) {
  // Cleared so OutputError reports only this attempt.
  outputError_.clear();
  PdfFile file(fileName);
  if (QPdfWriter* writer = file.Writer()) {
    setUp(*writer);
    // Returning without Commit lets PdfFile's destructor cancel, removing the temporary file. A
    // cancel leaves outputError_ empty.
    if (!Output(*writer, model, text)) return false;  // cancelled: the file drops it
    if (file.Commit()) return true;
  }
  // Reached when the temporary file could not be opened or the commit failed.
  outputError_ = file.Error();
  if (options_.showError) options_.showError(outputError_);
  return false;
}

bool Preview::Output(QPagedPaintDevice& device, const PageModel& model, const QString& text) {
  SetBusy(true);
  struct EndBusy {
    Preview* preview;
    ~EndBusy() { preview->SetBusy(false); }
  } endBusy{this};
  OutputProgress progress(this, text, [this] { return closeRequested_; });
  // The box is updated first and can refuse. OutputPage is emitted before painting so a connected
  // slot can cancel through the box, which is why Going is checked afterwards.
  return PageRenderer::RenderDocument(device, model, [&](int page, int count) {
    if (!progress.Page(page, count)) return false;
    emit OutputPage(progress);
    return progress.Going();
  });
}

void Preview::SaveAsPdfClick() {
  if (!options_.choosePdfFile) return;
  const QString fileName = options_.choosePdfFile();
  // An empty name from the chooser means the user cancelled.
  if (!fileName.isEmpty()) SaveAsPdf(fileName);
}

void Preview::RunAction(const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    // The failure is kept rather than thrown through Qt. Closing ends RunPreview's loop, which
    // then rethrows it.
    pendingFailure_ = std::current_exception();
    close();
  }
}

void Preview::RethrowPendingFailure() {
  if (!pendingFailure_) return;
  // Cleared before rethrowing, so a second call does nothing.
  std::exception_ptr failure = pendingFailure_;
  pendingFailure_ = nullptr;
  std::rethrow_exception(failure);
}

void Preview::closeEvent(QCloseEvent* event) {
  // Set before Closed is emitted, so a running generation or output stops at its next progress
  // call.
  closeRequested_ = true;
  event->accept();
  emit Closed();
}

void Preview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The scale depends on the viewport size, so the page is rendered again.
  if (current_ > 0) RefreshPage();
}

void RunPreview(Report& report, const PreviewOptions& options) {
  Preview preview(report, options, options.owner);
  preview.show();
  // If the window was closed during generation, there is nothing left to show. An exception from a
  // report hook leaves through this call directly.
  if (!preview.Generate()) return;
  QEventLoop loop;
  QObject::connect(&preview, &Preview::Closed, &loop, &QEventLoop::quit);
  // If the window was closed before the connection was made, Closed has already fired, so the loop
  // would never quit and is skipped.
  if (preview.isVisible()) loop.exec();
  preview.RethrowPendingFailure();
}

int ClosePreviews(const Report& report) {
  int closed = 0;
  // The loop runs over a copy, so changes to the list during close() do not disturb it.
  const QList<Preview*> open = OpenPreviews();
  for (Preview* preview : open) {
    // Previews already closed are skipped, so the count is only the ones closed now.
    if (&preview->Source() != &report || preview->IsClosed()) continue;
    preview->close();
    ++closed;
  }
  return closed;
}

}  // namespace reporting
