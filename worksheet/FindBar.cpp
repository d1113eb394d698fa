/*
 * Builds the find-and-replace bar over a plain-text editor and routes its buttons and keys to
 * finding, replacing one match and replacing all. Each action reads the pattern and options afresh
 * through Search(), so a changed box or check counts from the next press on. The matching and the
 * replacement text come from TextSearch. Outcomes go to the status label and to the editor's
 * cursor, which is where the next search starts. The bar starts hidden; Open shows it and Escape
 * hides it.
 */
#include "worksheet/FindBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

// The widgets are made without parents; adding them to the grid, which is installed on this bar,
// or to the replace row's layout reparents them, so the bar owns them all. The replace row spans
// the first three grid columns under the find box.
FindBar::FindBar(QPlainTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  txtFind = new QLineEdit;
  txtFind->setObjectName("txtFind");
  txtFind->setPlaceholderText(QStringLiteral("Find"));
  txtReplace = new QLineEdit;
  txtReplace->setObjectName("txtReplace");
  txtReplace->setPlaceholderText(QStringLiteral("Replace with"));
  chkCase = new QCheckBox(QStringLiteral("Match case"));
  chkWholeWords = new QCheckBox(QStringLiteral("Whole words"));
  chkRegularExpression = new QCheckBox(QStringLiteral("Regular expression"));
  btnNext = new QPushButton(QStringLiteral("Find next"));
  btnReplace = new QPushButton(QStringLiteral("Replace"));
  btnReplaceAll = new QPushButton(QStringLiteral("Replace all"));
  labStatus = new QLabel;
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->addWidget(txtFind, 0, 0);
  grid->addWidget(btnNext, 0, 1);
  grid->addWidget(chkCase, 0, 2);
  grid->addWidget(chkWholeWords, 0, 3);
  grid->addWidget(chkRegularExpression, 0, 4);
  grid->addWidget(labStatus, 0, 5);
  grid->setColumnStretch(5, 1);
  replaceRow_ = new QWidget;
  auto* row = new QHBoxLayout(replaceRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(txtReplace, 1);
  row->addWidget(btnReplace);
  row->addWidget(btnReplaceAll);
  grid->addWidget(replaceRow_, 1, 0, 1, 3);
  connect(btnNext, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(btnReplace, &QPushButton::clicked, this, [this] { ReplaceOne(); });
  connect(btnReplaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
  hide();
}

TextSearch FindBar::Search() const {
  return {txtFind->text(), chkCase->isChecked(), chkWholeWords->isChecked(),
          chkRegularExpression->isChecked()};
}

void FindBar::ShowReplaceRow(bool shown) { replaceRow_->setVisible(shown); }

void FindBar::Open(bool withReplace) {
  // QTextCursor::selectedText marks each line break with U+2029, so its presence means the
  // selection spans lines; with no selection the previous pattern stays in the box.
  const QString selected = editor_->textCursor().selectedText();
  // A selection of one line is what the user wants found; a longer one is not a pattern.
  if (!selected.isEmpty() && !selected.contains(QChar(0x2029))) txtFind->setText(selected);
  ShowReplaceRow(withReplace);
  labStatus->clear();
  show();
  // Focusing and selecting the pattern lets typing overwrite it, while Return searches for it at
  // once.
  txtFind->setFocus();
  txtFind->selectAll();
}

void FindBar::FindNext(bool backwards) {
  const TextSearch search = Search();
  // An invalid expression is reported before any search, so the label's "Not found" is only shown
  // after a search actually ran.
  if (search.regularExpression && !QRegularExpression(search.pattern).isValid()) {
    labStatus->setText(QStringLiteral("Not a valid regular expression"));
    return;
  }
  // The search starts at the editor's cursor, so repeated presses walk through the matches; a hit
  // becomes the editor's selection, and a miss leaves the cursor where it was.
  const QTextCursor found = search.FindFrom(*editor_->document(), editor_->textCursor(), backwards);
  labStatus->setText(found.isNull() ? QStringLiteral("Not found") : QString());
  if (!found.isNull()) editor_->setTextCursor(found);
}

void FindBar::ReplaceOne() {
  const TextSearch search = Search();
  QTextCursor selection = editor_->textCursor();
  // Replaces only when the current selection is itself a match, so the first press on a fresh bar
  // merely finds; TextSearch computes the replacement from the selected text.
  if (search.Matches(selection))
    selection.insertText(search.Replacement(selection.selectedText(), txtReplace->text()));
  editor_->setTextCursor(selection);
  // Moving on to the next match lets repeated presses replace the matches one at a time.
  FindNext();
}

void FindBar::ReplaceAll() {
  // TextSearch replaces across the whole document and returns how many it replaced, shown as e.g.
  // "3 replaced".
  const int count = Search().ReplaceAll(*editor_->document(), txtReplace->text());
  labStatus->setText(QString("%1 replaced").arg(count));
}

// Return in the replace box replaces the current match and moves on; anywhere else it finds, Shift
// turning the search backwards. Other keys go to QWidget's own handling.
void FindBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    editor_->setFocus();
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (txtReplace->hasFocus())
      ReplaceOne();
    else
      FindNext(event->modifiers() & Qt::ShiftModifier);
  } else {
    QWidget::keyPressEvent(event);
  }
}
