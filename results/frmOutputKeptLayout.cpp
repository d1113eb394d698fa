// The results window's size and its BLOB panel's width, kept between runs in the user's
// settings file. The layout's own figures (640 x 420, a 207-pixel panel) are the defaults.
// Kept figures come back no larger than the screen the window opens on (they may have been
// kept on a larger one), and the grid always keeps a third of the splitter: a panel kept
// wide in a wide window gives way in a narrow one.
#include "forms/MainPaneShare.h"
#include "forms/WindowSettings.h"
#include "results/frmOutput.h"

#include <QScreen>
#include <QSplitter>
#include <algorithm>

namespace {

const QString kWindow = QStringLiteral("Output");
const QString kBlobPanelWidth = QStringLiteral("BlobPanelWidth");
constexpr int kDefaultBlobPanelWidth = 207;

}  // namespace

void TfrmOutput::RestoreKeptLayout() {
  const WindowSettings settings(kWindow);
  const QSize screenRoom = screen()->availableGeometry().size();
  resize(settings.Size(size()).boundedTo(screenRoom));
  blobPanelShare_->SetSideWidth(
      std::min(settings.Width(kBlobPanelWidth, kDefaultBlobPanelWidth),
               forms::MainPaneShare::SidePaneLimit(screenRoom.width(), Splitter1->handleWidth())));
}

void TfrmOutput::KeepLayout() {
  WindowSettings settings(kWindow);
  // A maximised window keeps the size it returns to.
  settings.SetSize(isMaximized() || isFullScreen() ? normalGeometry().size() : size());
  settings.SetWidth(kBlobPanelWidth, blobPanelShare_->SideWidth());
}

void TfrmOutput::hideEvent(QHideEvent* event) {
  forms::TForm::hideEvent(event);
  KeepLayout();
}
