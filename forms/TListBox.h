// A list box with the events a user of the program sees: Click when the user selects an item
// (mouse or keyboard, never when the program sets the selection), KeyPress, DblClick.
// "Selected" and "current" are one thing here: with no selected item there is no current
// item either, so the first Down selects the first item.
#pragma once

#include <QListWidget>
#include <QStringList>

namespace forms {

class TListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TListBox(QWidget* parent = nullptr);

  // Items added by AddStrings are kept in case-insensitive alphabetical order.
  bool Sorted = false;
  void SetItemHeight(int pixels);

  // The selected row, or -1.
  int ItemIndex() const;
  // Selects a row (-1: none) without raising Click.
  void SetItemIndex(int index);
  void Clear();
  void AddStrings(const QStringList& lines);

 signals:
  void Click();
  void KeyPress(QChar key);
  void DblClick();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The same reads for any QListWidget (the windows hold their lists as QListWidget).
int ListItemIndex(const QListWidget* list);
QString ListItem(const QListWidget* list, int index);
// The text of the selected item; EStringListError "List index out of bounds (-1)" when none.
QString SelectedListItem(const QListWidget* list);

}  // namespace forms
