// Keeps the two statement boxes' texts between runs: saved shortly after each change (once
// the typing pauses), and at once when the program ends, whichever way it ends; put back
// into their boxes at the next start.
#pragma once

#include <QObject>
#include <QTimer>

class QPlainTextEdit;

class KeptStatementBoxes : public QObject {
  Q_OBJECT

 public:
  // How long after the last change the texts are saved.
  static constexpr int kSaveDelayMs = 1000;

  KeptStatementBoxes(QPlainTextEdit* resultBox, QPlainTextEdit* updateBox, QObject* parent);

  // Puts the kept texts into the boxes; with nothing kept (or a text beyond what a box
  // takes) the boxes stay as they are. Never raises.
  void Restore();
  // Saves now when a box changed since the last save. Never raises: the texts are still in
  // their boxes, and the next change or the end of the program tries again.
  void Flush();

 private:
  void BoxChanged();

  QPlainTextEdit* resultBox_;
  QPlainTextEdit* updateBox_;
  QTimer saveTimer_;
  bool unsaved_ = false;  // a box changed since the texts were last saved or restored
};
