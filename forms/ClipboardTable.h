// Cells as a spreadsheet pastes them: tab-separated values, one line a row, the titles first.
// A pure function apart from the grid, so the quoting can be checked without a screen.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace forms {

// The titles as the first line, then one line a row, each line ended by LF. A value that
// holds a tab, a line break or a double quote is put in double quotes with its own quotes
// doubled, as spreadsheets read it back; every other value goes in as it is.
QString ClipboardTable(const QStringList& titles, const QList<QStringList>& rows);

}  // namespace forms
