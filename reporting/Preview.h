// The preview window of a report: pages through the generated pages, zooms, prints (by
// generating the report again from its start) and saves as PDF. RunPreview shows it and
// returns when it closes, while the program's other windows stay usable.
#pragma once

#include "reporting/PageModel.h"
#include "reporting/Report.h"

#include <QWidget>
#include <exception>
#include <functional>

class QLabel;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace reporting {

class OutputProgress;

struct PreviewOptions {
  QPrinter* printer = nullptr;  // where Print sends the pages; null disables printing
  // Lets the user choose or set up the printer before printing; false cancels the print.
  std::function<bool(QPrinter&)> choosePrinter;
  // Asks for the PDF file name; an empty name cancels. Unset disables saving.
  std::function<QString()> choosePdfFile;
  // The window the preview belongs to: it stays above it (also above a stay-on-top owner).
  QWidget* owner = nullptr;
  // Shows why a PDF file could not be written. Unset: the reason is only kept (OutputError).
  std::function<void(const QString&)> showError{};
};

class Preview : public QWidget {
  Q_OBJECT

 public:
  enum class Zoom { ToWidth, WholePage };

  Preview(Report& report, PreviewOptions options, QWidget* parent = nullptr);
  ~Preview() override;

  // Generates the report into the preview; false when the window was closed meanwhile.
  bool Generate();
  const PageModel& Pages() const { return model_; }
  const Report& Source() const { return report_; }
  bool IsClosed() const { return closeRequested_; }
  int PageCount() const { return static_cast<int>(model_.pages.size()); }
  int CurrentPage() const { return current_; }  // from 1; 0 when there are no pages
  QString PageCountText() const;                // "Page N of M"

  void ShowPage(int number);
  void FirstPage() { ShowPage(1); }
  void PriorPage() { ShowPage(current_ - 1); }
  void NextPage() { ShowPage(current_ + 1); }
  void LastPage() { ShowPage(PageCount()); }
  void SetZoom(Zoom zoom);
  double PixelsPerMm() const;

  // Generates the report again from its start and sends it to the printer. False when it did
  // not print (no printer, the choice was cancelled, the window was closed before or meanwhile,
  // a PDF file could not be written). A printer that prints to a PDF file writes it as
  // SaveAsPdf does.
  bool Print();
  // Writes the pages shown to a PDF file, showing the page being saved. The file is replaced
  // only by a whole document (reporting/PdfFile.h). False when the user cancelled (or closed
  // the preview) on the way, or the file could not be written (then showError is called with
  // the reason); either way an existing file stays as it was and nothing is left beside it.
  bool SaveAsPdf(const QString& fileName);
  // Why the last PDF file could not be written; empty when it was (or was not tried).
  const QString& OutputError() const { return outputError_; }

  // A failure raised by a toolbar action, kept to be raised again by RunPreview once the
  // window has closed (failures must not unwind through the window system).
  void RethrowPendingFailure();

 signals:
  void Closed();
  // Printing or saving has shown the page in its progress box, before painting it (a
  // connection may cancel through the box).
  void OutputPage(reporting::OutputProgress& progress);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void RunAction(const std::function<void()>& action);
  bool GenerateInto(PageModel& model, const QString& status);
  void SaveAsPdfClick();
  // Paints the pages on the device, page by page under an OutputProgress box.
  bool Output(QPagedPaintDevice& device, const PageModel& model, const QString& text);
  // Output into a PDF file through PdfFile; `setUp` prepares the writer before painting.
  bool OutputPdf(const QString& fileName, const PageModel& model, const QString& text,
                 const std::function<void(QPdfWriter&)>& setUp);
  void RefreshPage();
  void SetBusy(bool busy);

  Report& report_;
  PreviewOptions options_;
  PageModel model_;
  int current_ = 0;
  Zoom zoom_ = Zoom::WholePage;
  bool closeRequested_ = false;
  std::exception_ptr pendingFailure_;
  QString outputError_;

  QLabel* labPage_ = nullptr;
  QLabel* labStatus_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* pageView_ = nullptr;
  QList<QPushButton*> buttons_;
  QPushButton* btnPrint_ = nullptr;
  QPushButton* btnSavePdf_ = nullptr;
};

// Runs a generation and shows its preview; returns when the preview window closes. A failure
// of a hook (while previewing or while printing from the preview) comes out of this call.
void RunPreview(Report& report, const PreviewOptions& options);

// Closes every open preview of the report, as its Close button does: a generation that runs
// stops, and a closed preview neither generates nor prints again. Gives how many it closed.
int ClosePreviews(const Report& report);

}  // namespace reporting
