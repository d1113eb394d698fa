// Keeps the main pane of a two-pane splitter at least a third of the splitter's width, and
// the side pane (a panel beside it, its width chosen by the user and kept between runs) as
// wide as the user left it wherever that leaves the main pane its third. So a side pane kept
// from a wider window, or on a larger screen, never squeezes the main pane to a sliver, and
// comes back to its width when the window is wide again.
#pragma once

#include <QObject>

class QSplitter;
class QWidget;

namespace forms {

class MainPaneShare : public QObject {
 public:
  // `sidePane` is one of the splitter's two panes. The object is the splitter's child.
  MainPaneShare(QSplitter* splitter, QWidget* sidePane, int sideWidth);

  // The side pane's width as the user chose it (by dragging the handle, or as kept).
  int SideWidth() const { return sideWidth_; }
  void SetSideWidth(int width);

  // The widest the side pane may be in a splitter `splitterWidth` pixels wide with a handle of
  // `handleWidth`: what leaves the main pane a third of the splitter.
  static int SidePaneLimit(int splitterWidth, int handleWidth);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gives the panes their widths in a splitter `splitterWidth` wide, before the splitter lays
  // them out: the side pane its chosen width up to the limit, the main pane the rest.
  void Share(int splitterWidth);

  QSplitter* splitter_;
  QWidget* sidePane_;
  int sideWidth_;
};

}  // namespace forms
