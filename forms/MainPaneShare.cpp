/*
 * Sets both pane widths itself whenever the splitter is resized or the side pane is shown. Its
 * event filter runs before the splitter lays out. A handle drag updates the remembered side width,
 * but only while the side pane is visible.
 */
#include "forms/MainPaneShare.h"

#include <QResizeEvent>
#include <QSplitter>
#include <algorithm>

namespace forms {

MainPaneShare::MainPaneShare(QSplitter* splitter, QWidget* sidePane, int sideWidth)
    : QObject(splitter), splitter_(splitter), sidePane_(sidePane), sideWidth_(sideWidth) {
  // Before the splitter sees its new size, and before it lays out a side pane just shown.
  splitter->installEventFilter(this);
  // Without this, a side pane shown again would take back a width past the limit.
  sidePane->installEventFilter(this);
  connect(splitter, &QSplitter::splitterMoved, this, [this] {
    // A drag while the side pane is hidden must not overwrite the width the user chose.
    if (sidePane_->isVisible())
      sideWidth_ = splitter_->sizes().value(splitter_->indexOf(sidePane_), sideWidth_);
  });
}

void MainPaneShare::SetSideWidth(int width) {
  sideWidth_ = width;
  Share(splitter_->width());
}

int MainPaneShare::SidePaneLimit(int splitterWidth, int handleWidth) {
  // E.g. 900 wide with a 5-pixel handle: main pane 300, limit 900 - 5 - 300 = 595.
  const int mainPane = (splitterWidth + 2) / 3;  // a third, rounded up
  return std::max(0, splitterWidth - handleWidth - mainPane);
}

void MainPaneShare::Share(int splitterWidth) {
  const int side = splitter_->indexOf(sidePane_);
  if (side < 0 || splitter_->count() != 2) return;
  const int limit = SidePaneLimit(splitterWidth, splitter_->handleWidth());
  // The maximum width stops drags past the limit, but never falls below the pane's minimum size
  // hint.
  sidePane_->setMaximumWidth(std::max(limit, sidePane_->minimumSizeHint().width()));
  const int sideWidth = std::min(sideWidth_, limit);
  QList<int> sizes(2, 0);
  sizes[side] = sideWidth;
  // The main pane gets the rest after the handle; e.g. 900 - 5 - 595 = 300.
  sizes[1 - side] = std::max(0, splitterWidth - splitter_->handleWidth() - sideWidth);
  splitter_->setSizes(sizes);
}

bool MainPaneShare::eventFilter(QObject* watched, QEvent* event) {
  if (watched == splitter_ && event->type() == QEvent::Resize)
    Share(static_cast<QResizeEvent*>(event)->size().width());
  else if (watched == sidePane_ && event->type() == QEvent::ShowToParent)
    Share(splitter_->width());
  return QObject::eventFilter(watched, event);
}

}  // namespace forms
