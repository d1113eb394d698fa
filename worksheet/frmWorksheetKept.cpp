// Keeping the worksheet across runs: its entry in the kept file is put a second after typing
// pauses (and after loading or saving), so an unclean end loses at most that second; closing
// the worksheet takes the entry out.
#include "worksheet/frmWorksheet.h"

#include "data/Exceptions.h"
#include "worksheet/WorksheetEditor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

void TfrmWorksheet::SetUpKeeping() {
  keptId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  keepTimer_ = new QTimer(this);
  keepTimer_->setSingleShot(true);
  keepTimer_->setInterval(kKeepDelayMs);
  connect(keepTimer_, &QTimer::timeout, this, [this] { KeepNow(); });
  connect(memSQL->document(), &QTextDocument::contentsChanged, keepTimer_,
          qOverload<>(&QTimer::start));
  connect(memSQL->document(), &QTextDocument::modificationChanged, keepTimer_,
          qOverload<>(&QTimer::start));
}

KeptWorksheet TfrmWorksheet::Kept() const {
  return {keptId_, Alias(), fileName_, memSQL->toPlainText(),
          memSQL->document()->isModified()};
}

void TfrmWorksheet::Restore(const KeptWorksheet& kept) {
  keptId_ = kept.Id;
  const int alias = cmbAlias->findText(kept.Alias, Qt::MatchFixedString);
  if (alias >= 0 && alias != cmbAlias->currentIndex()) {
    cmbAlias->setCurrentIndex(alias);
    AliasChosen();
  }
  if (!kept.FileName.isEmpty() && QFileInfo::exists(kept.FileName)) {
    try {
      LoadDocument(kept.FileName);  // its encoding and line breaks, for saving
    } catch (const data::Exception&) {
      fileName_ = kept.FileName;  // unreadable now: the kept text stands in for it
    }
  } else {
    fileName_ = kept.FileName;
  }
  if (kept.Modified || memSQL->toPlainText() != kept.Text) {
    memSQL->setPlainText(kept.Text);
    memSQL->document()->setModified(kept.Modified);
  }
  UpdateCaption();
  keepTimer_->stop();
}

void TfrmWorksheet::KeepNow() {
  keepTimer_->stop();
  try {
    KeptWorksheetsFile(KeptWorksheetsFile::DefaultPath()).Put(Kept());
  } catch (const data::Exception&) {
  }
}

void TfrmWorksheet::Forget() {
  keepTimer_->stop();
  try {
    KeptWorksheetsFile(KeptWorksheetsFile::DefaultPath()).Remove(keptId_);
  } catch (const data::Exception&) {
  }
}
