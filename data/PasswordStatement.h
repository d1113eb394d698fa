// Finds statements that set a password, so that the statement history never stores one:
// a role statement (CREATE or ALTER, then ROLE, USER or GROUP) with the word PASSWORD in it,
// anywhere in a text of several statements. Words inside strings, quoted names and comments
// do not count. The text is read by every dialect's rules, since the history does not know
// which engine will read it; a text that sets a password by any of them counts.
#pragma once

#include <QStringView>

namespace data {

bool SetsPassword(QStringView sql);

}  // namespace data
