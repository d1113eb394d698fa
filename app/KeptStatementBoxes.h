// Keeps the two statement boxes' texts between runs: saved shortly after each change (once
// the typing pauses), and at once when the program ends, whichever way it ends; put back
// into their boxes at the next start. Each copy of the program running at once keeps its own
// file (a slot held by a lock while it runs), so one copy never overwrites what another kept;
// the first copy started later takes the first free slot and finds that slot's texts.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace data {
class FileLock;
}

class QPlainTextEdit;

class KeptStatementBoxes : public QObject {
  Q_OBJECT

 public:
  // How long after the last change the texts are saved.
  static constexpr int kSaveDelayMs = 1000;

  // How many copies running at once keep files of their own; further ones share the first.
  static constexpr int kSlots = 8;

  KeptStatementBoxes(QPlainTextEdit* resultBox, QPlainTextEdit* updateBox, QObject* parent);
  ~KeptStatementBoxes() override;

  // Puts the kept texts into the boxes; with nothing kept (or a text beyond what a box
  // takes) the boxes stay as they are. Never raises.
  void Restore();
  // Saves now when a box changed since the last save. Never raises: the texts are still in
  // their boxes, and the next change or the end of the program tries again.
  void Flush();

 private:
  void BoxChanged();
  void ClaimSlot();
  // The file of the slot held; without one (no data folder yet), the first slot's.
  QString KeptPath() const;

  QPlainTextEdit* resultBox_;
  QPlainTextEdit* updateBox_;
  QTimer saveTimer_;
  bool unsaved_ = false;  // a box changed since the texts were last saved or restored
  std::unique_ptr<data::FileLock> slotLock_;
  QString slotPath_;
};
