// The colours follow the palette's lightness, so a dark palette gets light text colours.
#include "worksheet/SqlHighlighter.h"

#include <QGuiApplication>
#include <QPalette>

SqlHighlighter::SqlHighlighter(QTextDocument* document, data::SqlDialect dialect)
    : QSyntaxHighlighter(document), dialect_(dialect) {
  // The formats are fixed here, once, from the application palette as it stands when the
  // highlighter is made; SetDialect does not redo them.
  SetUpFormats();
}

void SqlHighlighter::SetDialect(data::SqlDialect dialect) {
  dialect_ = dialect;
  // Every block is rescanned, so the block states carried from line to line are recomputed under
  // the new dialect's rules, not just the line being edited.
  rehighlight();
}

void SqlHighlighter::SetUpFormats() {
  // QColor lightness runs from 0 to 255; a Base colour below 128 counts as a dark palette.
  const bool dark = QGuiApplication::palette().color(QPalette::Base).lightness() < 128;
  const auto colour = [dark](const char* light, const char* onDark) {
    QTextCharFormat format;
    format.setForeground(QColor(dark ? onDark : light));
    return format;
  };
  formats_[LineToken::Keyword] = colour("#1f3fa8", "#82aaff");
  formats_[LineToken::Keyword].setFontWeight(QFont::Bold);
  formats_[LineToken::String] = colour("#a31515", "#f5a97f");
  formats_[LineToken::Comment] = colour("#5f7f5f", "#8fa88f");
  formats_[LineToken::Comment].setFontItalic(true);
  formats_[LineToken::Number] = colour("#098658", "#b5cea8");
  formats_[LineToken::QuotedName] = colour("#7a3e9d", "#d7a6f0");
}

int SqlHighlighter::StateOf(const QString& opener) {
  if (opener.isEmpty()) return 0;
  if (const auto found = openerStates_.constFind(opener); found != openerStates_.constEnd())
    return *found;
  openers_ << opener;
  const int state = static_cast<int>(openers_.size());
  openerStates_.insert(opener, state);
  return state;
}

void SqlHighlighter::highlightBlock(const QString& text) {
  const int previous = previousBlockState();
  // Qt gives -1 to a block with no state set; the test for > 0 treats that and 0 alike as nothing
  // open.
  const QString openAtStart = previous > 0 ? openers_[previous - 1] : QString();
  const ScannedLine scanned = ScanSqlLine(text, openAtStart, dialect_);
  for (const LineToken& token : scanned.tokens)
    setFormat(static_cast<int>(token.start), static_cast<int>(token.length),
              formats_[token.style]);
  // Qt moves on to the next block only when this differs from the state the block had before.
  setCurrentBlockState(StateOf(scanned.openAtEnd));
}
