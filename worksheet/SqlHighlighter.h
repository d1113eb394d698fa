// Colours the worksheet's editor line by line (ScanSqlLine), carrying what is open at a
// line's end in the line's block state: Qt then rescans a following line only when that
// state changes, so typing in a long script stays as cheap as in a short one.
#pragma once

#include "data/SqlDialect.h"
#include "worksheet/SqlLineScanner.h"

#include <QHash>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class SqlHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  SqlHighlighter(QTextDocument* document, data::SqlDialect dialect);

  // Another engine's rules (the document's alias changed): the whole text is coloured again.
  void SetDialect(data::SqlDialect dialect);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  // The block state that stands for an opener; equal openers give equal states.
  int StateOf(const QString& opener);
  void SetUpFormats();

  data::SqlDialect dialect_;
  QStringList openers_;             // index + 1 is the block state; -1/0: nothing open
  QHash<QString, int> openerStates_;
  QTextCharFormat formats_[5];      // by LineToken::Style
};
