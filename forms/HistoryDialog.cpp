/*
 * Shows the given history entries in a four-column list, one item per entry in the order given,
 * and narrows it as the user types words into the filter field. FillList adds every entry exactly
 * once and filtering only hides items, so top-level item row i always stands for entries_[i].
 * ApplyFilter, Chosen and ShownRows all rely on that match. The current item after each filter
 * pass is the first one still shown, and Chosen returns its entry. Navigation keys typed in the
 * filter field go to the list.
 */
#include "forms/HistoryDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace forms {

namespace {

// Column indices in the order of the header labels set below; the two must stay in step.
enum Column { kTime, kAlias, kOutcome, kStatement };

// One line of the list: the statement's lines joined, its white space runs made one blank.
QString OneLine(const QString& statement) { return statement.simplified(); }

// Local time to the second, e.g. "2024-03-05 14:07:09", so the texts sort in time order as
// strings.
QString TimeText(const QDateTime& runAt) {
  return runAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

HistoryDialog::HistoryDialog(QList<data::HistoryEntry> entries, QWidget* parent)
    : QDialog(parent), edtFilter(new QLineEdit), lvHistory(new QTreeWidget),
      entries_(std::move(entries)) {
  setWindowTitle(QStringLiteral("Statement History"));
  resize(720, 400);

  auto* filterLabel = new QLabel(QStringLiteral("&Filter:"));
  filterLabel->setBuddy(edtFilter);
  edtFilter->setClearButtonEnabled(true);
  // Lets eventFilter see the field's key presses before the field handles them.
  edtFilter->installEventFilter(this);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(edtFilter);

  lvHistory->setHeaderLabels(
      {QStringLiteral("Run at"), QStringLiteral("Alias"), QStringLiteral("Outcome"),
       QStringLiteral("Statement")});
  lvHistory->setRootIsDecorated(false);
  lvHistory->setUniformRowHeights(true);
  lvHistory->setAllColumnsShowFocus(true);
  lvHistory->header()->setStretchLastSection(true);
  FillList();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Double click or Enter on an item accepts like OK; Chosen then reads the activated item, which
  // is current.
  connect(lvHistory, &QTreeWidget::itemActivated, this, &QDialog::accept);
  connect(edtFilter, &QLineEdit::textChanged, this, &HistoryDialog::ApplyFilter);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filterRow);
  layout->addWidget(lvHistory);
  layout->addWidget(buttons);

  // With an empty filter every entry matches, so all are shown and the first entry is made
  // current; OK without typing picks it.
  ApplyFilter(QString());
  edtFilter->setFocus();
}

void HistoryDialog::FillList() {
  for (const data::HistoryEntry& entry : entries_) {
    auto* item = new QTreeWidgetItem(lvHistory);
    item->setText(kTime, TimeText(entry.RunAt));
    item->setText(kAlias, entry.Alias);
    item->setText(kOutcome, OutcomeText(entry));
    item->setText(kStatement, OneLine(entry.Statement));
    // The tooltip keeps the statement's own line breaks, which OneLine removes from the column
    // text.
    item->setToolTip(kStatement, entry.Statement);
  }
  // The statement column takes no fitted width: it stretches over what is left.
  for (int column : {kTime, kAlias, kOutcome}) lvHistory->resizeColumnToContents(column);
  // Caps the outcome column at 200 pixels, so a long error text cannot push the statement out of
  // view.
  lvHistory->setColumnWidth(kOutcome, std::min(lvHistory->columnWidth(kOutcome), 200));
}

void HistoryDialog::ApplyFilter(const QString& filter) {
  QTreeWidgetItem* first = nullptr;
  for (int row = 0; row < lvHistory->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = lvHistory->topLevelItem(row);
    // Indexes entries_ by item row, which holds only while items are never sorted or reordered.
    const bool shown = Matches(entries_[row], filter);
    item->setHidden(!shown);
    if (shown && !first) first = item;
  }
  // Null when nothing matches, which leaves no current item; Chosen then returns nullopt.
  lvHistory->setCurrentItem(first);
}

std::optional<data::HistoryEntry> HistoryDialog::Chosen() const {
  QTreeWidgetItem* current = lvHistory->currentItem();
  if (!current || current->isHidden()) return std::nullopt;
  return entries_[lvHistory->indexOfTopLevelItem(current)];
}

QList<int> HistoryDialog::ShownRows() const {
  QList<int> rows;
  for (int row = 0; row < lvHistory->topLevelItemCount(); ++row)
    if (!lvHistory->topLevelItem(row)->isHidden()) rows.append(row);
  return rows;
}

bool HistoryDialog::Matches(const data::HistoryEntry& entry, const QString& filter) {
  // Splits on white space with empty parts skipped; every word must occur in the statement or the
  // alias, ignoring case. An empty filter gives no words and matches everything. E.g. "sel cust"
  // matches "SELECT * FROM Customer".
  const QStringList words = filter.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& word : words) {
    if (!entry.Statement.contains(word, Qt::CaseInsensitive) &&
        !entry.Alias.contains(word, Qt::CaseInsensitive))
      return false;
  }
  return true;
}

QString HistoryDialog::OutcomeText(const data::HistoryEntry& entry) {
  QStringList parts;
  // E.g. 12 ms and 3 rows gives "12 ms, 3 rows changed". An error replaces the row count, and an
  // entry with neither value gives an empty text.
  if (entry.ElapsedMs) parts << QStringLiteral("%1 ms").arg(*entry.ElapsedMs);
  if (entry.Error) {
    parts << QStringLiteral("Error: ") + OneLine(*entry.Error);
  } else if (entry.RowsChanged) {
    parts << (*entry.RowsChanged == 1 ? QStringLiteral("1 row changed")
                                      : QStringLiteral("%1 rows changed").arg(*entry.RowsChanged));
  }
  return parts.join(QStringLiteral(", "));
}

// Up, Down, Page Up and Page Down typed in the filter field move through the list, so the
// hands stay on the keys between narrowing and choosing.
bool HistoryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtFilter && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown) {
      // The same key event goes to the list. Returning true keeps the line edit from handling it
      // as well.
      QCoreApplication::sendEvent(lvHistory, event);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace forms
