// The bar under the worksheet's editor that finds (Ctrl+F) and replaces (Ctrl+H): the text or
// regular expression to find, what to put in its place, and the case, whole-word and
// regular-expression options. Return finds the next match, Shift+Return the one before;
// Escape hides the bar and gives the editor back the focus.
#pragma once

#include "worksheet/TextSearch.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FindBar : public QWidget {
  Q_OBJECT

 public:
  explicit FindBar(QPlainTextEdit* editor, QWidget* parent = nullptr);

  QLineEdit* txtFind;
  QLineEdit* txtReplace;
  QCheckBox* chkCase;
  QCheckBox* chkWholeWords;
  QCheckBox* chkRegularExpression;
  QPushButton* btnNext;
  QPushButton* btnReplace;
  QPushButton* btnReplaceAll;
  QLabel* labStatus;  // "Not found", "3 replaced", an invalid expression

  // Shows the bar, with the replace row or without, the editor's selection as the text to find.
  void Open(bool withReplace);
  void FindNext(bool backwards = false);
  void ReplaceOne();
  void ReplaceAll();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TextSearch Search() const;
  void ShowReplaceRow(bool shown);

  QPlainTextEdit* editor_;
  QWidget* replaceRow_;
};
