// The results window's size and its BLOB panel's width, kept between runs in the user's
// settings file. The layout's own figures (640 x 420, a 207-pixel panel) are the defaults.
#include "forms/WindowSettings.h"
#include "results/frmOutput.h"

#include <QSplitter>

namespace {

const QString kWindow = QStringLiteral("Output");
const QString kBlobPanelWidth = QStringLiteral("BlobPanelWidth");
constexpr int kDefaultBlobPanelWidth = 207;

}  // namespace

void TfrmOutput::RestoreKeptLayout() {
  const forms::WindowSettings settings(kWindow);
  resize(settings.Size(size()));
  blobPanelWidth_ = settings.Width(kBlobPanelWidth, kDefaultBlobPanelWidth);
  // The splitter keeps a hidden panel's size and gives it back when the panel is shown.
  Splitter1->setSizes({width() - blobPanelWidth_ - Splitter1->handleWidth(), blobPanelWidth_});
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
    if (panBlob->isVisible()) blobPanelWidth_ = Splitter1->sizes().value(1, blobPanelWidth_);
  });
}

void TfrmOutput::KeepLayout() {
  forms::WindowSettings settings(kWindow);
  // A maximised window keeps the size it returns to.
  settings.SetSize(isMaximized() || isFullScreen() ? normalGeometry().size() : size());
  settings.SetWidth(kBlobPanelWidth, blobPanelWidth_);
}

void TfrmOutput::hideEvent(QHideEvent* event) {
  forms::TForm::hideEvent(event);
  KeepLayout();
}
