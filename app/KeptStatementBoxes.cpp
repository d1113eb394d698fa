#include "app/KeptStatementBoxes.h"

#include "app/EndOnSignal.h"
#include "app/SqlTextFile.h"
#include "app/StatementBoxText.h"
#include "data/Exceptions.h"
#include "data/FileLock.h"
#include "userfiles/PasswordStatement.h"
#include "userfiles/StatementBoxFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>

namespace {

// The capacity a loaded file meets: a text beyond it would freeze the box it went into.
bool FitsABox(const QString& text) {
  return text.size() <= sqlfile::MemoCapacity &&
         sqlfile::LongestLine(QStringView(text)) <= sqlfile::MemoLineCapacity;
}

// Whether the texts are kept as they would be saved now: no password in the clear.
bool HasNoPassword(const data::KeptStatements& kept) {
  return data::KeepableStatementText(kept.Result) == kept.Result &&
         data::KeepableStatementText(kept.Update) == kept.Update;
}

}  // namespace

KeptStatementBoxes::KeptStatementBoxes(QPlainTextEdit* resultBox, QPlainTextEdit* updateBox,
                                       QObject* parent)
    : QObject(parent), resultBox_(resultBox), updateBox_(updateBox) {
  saveTimer_.setSingleShot(true);
  saveTimer_.setInterval(kSaveDelayMs);
  connect(&saveTimer_, &QTimer::timeout, this, &KeptStatementBoxes::Flush);
  for (QPlainTextEdit* box : {resultBox_, updateBox_})
    connect(box, &QPlainTextEdit::textChanged, this, &KeptStatementBoxes::BoxChanged);
  // QCoreApplication::quit ends the program without closing the main window.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
          &KeptStatementBoxes::Flush);
  // A signal ends the process right after this, from whatever state the windows are in.
  connect(&ProgramEnding::Instance(), &ProgramEnding::Ending, this, &KeptStatementBoxes::Flush,
          Qt::DirectConnection);
  ClaimSlot();
}

KeptStatementBoxes::~KeptStatementBoxes() = default;

void KeptStatementBoxes::ClaimSlot() {
  try {
    for (int slot = 1; slot <= kSlots; ++slot) {
      const QString path = data::StatementBoxFile::SlotPath(slot);
      if (auto lock = data::FileLock::TryTake(QFile::encodeName(path + QStringLiteral(".lock")))) {
        slotLock_ = std::move(lock);
        slotPath_ = path;
        return;
      }
    }
  } catch (const data::Exception&) {
    // No data folder: KeptPath tries again when there is something to keep.
  }
}

QString KeptStatementBoxes::KeptPath() const {
  return slotPath_.isEmpty() ? data::StatementBoxFile::DefaultPath() : slotPath_;
}

void KeptStatementBoxes::BoxChanged() {
  unsaved_ = true;
  saveTimer_.start();
}

void KeptStatementBoxes::Restore() {
  unsaved_ = false;
  try {
    const std::optional<data::KeptStatements> kept =
        data::StatementBoxFile(KeptPath()).Load();
    if (kept && FitsABox(kept->Result) && FitsABox(kept->Update)) {
      SetStatementBoxText(resultBox_, kept->Result);
      SetStatementBoxText(updateBox_, kept->Update);
      // A file kept before passwords were masked is written again at once, masked.
      unsaved_ = !HasNoPassword(*kept);
    }
  } catch (const data::Exception&) {
    // No data folder: nothing was kept either.
  }
  saveTimer_.stop();
  if (unsaved_) Flush();
}

void KeptStatementBoxes::Flush() {
  saveTimer_.stop();
  if (!unsaved_) return;
  try {
    data::StatementBoxFile(KeptPath()).Save({EditorText(resultBox_), EditorText(updateBox_)});
    unsaved_ = false;
  } catch (const data::Exception&) {
    // Kept unsaved: the next change or the end of the program tries again.
  }
}
