// The keys a statement box adds to its editor: Ctrl+Return (or Ctrl+Enter on the keypad)
// runs the box's statement, Ctrl+Up and Ctrl+Down step through its earlier statements.
// Installed as an event filter on the box, so the editor never sees these keys.
#pragma once

#include <QObject>
#include <functional>

class QPlainTextEdit;

class StatementBoxKeys : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> Run;
    std::function<void()> Older;
    std::function<void()> Newer;
  };

  // Watches `box` (and is owned by it).
  StatementBoxKeys(QPlainTextEdit* box, Actions actions);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The action for a key with exactly the Ctrl modifier (keypad allowed); null for others.
  const std::function<void()>* ActionFor(int key) const;

  Actions actions_;
};
