// What the worksheet's highlighting colours on one line of the editor, by the program's own
// tokenizer and the engine's lexical rules, so what is coloured is what the engine will see.
// A line is scanned alone: a string, quoted name or block comment still open at its end is
// carried to the next line as the text that opened it ("'", "E'", "$body$", "/*/*" for a
// comment nested twice), and the next line is scanned as if that text stood before it. So
// typing on one line rescans that line only, unless what is open at its end changes.
#pragma once

#include "data/SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringView>

struct LineToken {
  enum Style { Keyword, String, Comment, Number, QuotedName };
  qsizetype start = 0;  // in the line
  qsizetype length = 0;
  Style style = Keyword;

  bool operator==(const LineToken&) const = default;
};

struct ScannedLine {
  QList<LineToken> tokens;
  QString openAtEnd;  // the opener of what is still open at the line's end; empty: nothing
};

// `openAtStart` as the line before left it (empty at the first line).
ScannedLine ScanSqlLine(QStringView line, QStringView openAtStart, data::SqlDialect dialect);

// A reserved or common key word of SQL, either engine (case-insensitive).
bool IsSqlKeyword(QStringView word);
