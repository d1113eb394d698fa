/*
 * A modal list of earlier statements to choose one from. The dialog keeps its own copy of the
 * entries and the model reads them by reference; each filter change turns the matching entries
 * into a list of indexes and resets the model with it, and Chosen maps the view's current row back
 * through that list to an entry.
 */
#include "app/HistoryDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

HistoryDialog::HistoryDialog(QList<data::HistoryEntry> entries, QWidget* parent)
    : QDialog(parent), edtFilter(new QLineEdit), lvHistory(new QTreeView),
      entries_(std::move(entries)), model_(new HistoryListModel(entries_, this)) {
  setWindowTitle(QStringLiteral("Statement History"));
  resize(720, 400);

  auto* filterLabel = new QLabel(QStringLiteral("&Filter:"));
  filterLabel->setBuddy(edtFilter);
  edtFilter->setClearButtonEnabled(true);
  edtFilter->installEventFilter(this);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(edtFilter);

  lvHistory->setModel(model_);
  lvHistory->setRootIsDecorated(false);
  lvHistory->setItemsExpandable(false);
  lvHistory->setUniformRowHeights(true);
  lvHistory->setAllColumnsShowFocus(true);
  lvHistory->setTextElideMode(Qt::ElideRight);
  lvHistory->header()->setStretchLastSection(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Return on the current row, or the platform's activating click, accepts with that row still
  // current, which is the row Chosen reads.
  connect(lvHistory, &QTreeView::activated, this, &QDialog::accept);
  connect(edtFilter, &QLineEdit::textChanged, this, &HistoryDialog::ApplyFilter);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filterRow);
  layout->addWidget(lvHistory);
  layout->addWidget(buttons);

  // An empty filter splits into no words, so every entry matches: the list opens with all entries
  // in their given order and the first row current.
  ApplyFilter(QString());
  SizeColumns();
  edtFilter->setFocus();
}

// Widths from the texts a column can hold, never from every row: measuring each entry would
// make opening the list grow with the history.
void HistoryDialog::SizeColumns() {
  const QFontMetrics metrics = lvHistory->fontMetrics();
  // Twice the style's focus frame margin plus 12 pixels of padding; a margin of 2 adds 16 pixels
  // to each measured text.
  const int margin = 2 * lvHistory->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
  lvHistory->setColumnWidth(HistoryListModel::kTime,
                            metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + margin);
  QSet<QString> aliases;
  for (const data::HistoryEntry& entry : entries_) aliases.insert(entry.Alias);
  // Starting from the header title keeps the column no narrower than "Alias"; the cap below is 200
  // pixels, and a longer alias is elided on the right.
  int aliasWidth = metrics.horizontalAdvance(QStringLiteral("Alias"));
  for (const QString& alias : aliases) aliasWidth = std::max(aliasWidth, metrics.horizontalAdvance(alias));
  lvHistory->setColumnWidth(HistoryListModel::kAlias, std::min(aliasWidth + margin, 200));
  lvHistory->setColumnWidth(HistoryListModel::kOutcome, 200);
}

void HistoryDialog::ApplyFilter(const QString& filter) {
  QList<int> shown;
  for (int row = 0; row < entries_.size(); ++row)
    if (Matches(entries_[row], filter)) shown.append(row);
  model_->SetShown(std::move(shown));
  // With no rows shown, index(0, 0) is invalid, so no row is current and Chosen gives nullopt.
  lvHistory->setCurrentIndex(model_->index(0, 0));
}

std::optional<data::HistoryEntry> HistoryDialog::Chosen() const {
  const QModelIndex current = lvHistory->currentIndex();
  if (!current.isValid() || current.row() >= model_->Shown().size()) return std::nullopt;
  return entries_[model_->Shown()[current.row()]];
}

QList<int> HistoryDialog::ShownRows() const { return model_->Shown(); }

bool HistoryDialog::Matches(const data::HistoryEntry& entry, const QString& filter) {
  // simplified collapses white space, so "  t1   prod " gives the words t1 and prod; each word may
  // be found in either field, so a statement naming t1 run on the alias prod matches.
  const QStringList words = filter.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& word : words) {
    if (!entry.Statement.contains(word, Qt::CaseInsensitive) &&
        !entry.Alias.contains(word, Qt::CaseInsensitive))
      return false;
  }
  return true;
}

QString HistoryDialog::OutcomeText(const data::HistoryEntry& entry) {
  return HistoryListModel::OutcomeText(entry);
}

// Up, Down, Page Up and Page Down typed in the filter field move through the list, so the
// hands stay on the keys between narrowing and choosing.
bool HistoryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtFilter && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown) {
      // The same event goes to the list, which moves its current row; returning true keeps the
      // line edit from acting on the key too.
      QCoreApplication::sendEvent(lvHistory, event);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
