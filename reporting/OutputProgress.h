// The progress of sending pages to a printer or a PDF file: a box that names the page being
// done ("Saving page 12 of 2160...") with a Cancel button, shown when the output takes longer
// than a moment. It lets the windows' events through between pages, so every window keeps
// painting, and stops the output when the user cancels or the owner window closes.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace reporting {

class OutputProgress {
 public:
  // `text` holds %1 for the page and %2 for the page count. `stopped` says the output's owner
  // is gone (its window closed).
  OutputProgress(QWidget* owner, const QString& text, std::function<bool()> stopped);
  ~OutputProgress();
  OutputProgress(const OutputProgress&) = delete;
  OutputProgress& operator=(const OutputProgress&) = delete;

  // Before each page: shows it and lets events through. False once the output must stop.
  bool Page(int page, int count);
  // False once the user has cancelled or the owner has gone.
  bool Going();
  // The box, for tests and screenshots; null until the first page.
  QProgressDialog* Box() const { return box_.get(); }

 private:
  QWidget* owner_;
  QString text_;
  std::function<bool()> stopped_;
  std::unique_ptr<QProgressDialog> box_;
  bool cancelled_ = false;
};

}  // namespace reporting
