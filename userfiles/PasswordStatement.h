// The one rule for statement texts that set a password, used by everything the program writes
// to disk: the statement history never stores such a text, and the kept statement boxes store
// it with its string literals masked.
//
// A text sets a password when, read as words, CREATE or ALTER is followed by ROLE, USER or
// GROUP (USER MAPPING among them) and the word PASSWORD comes before that statement ends; or
// when a backslash command \password appears. Words inside comments and quoted names do not
// count. Words inside string literals and $tag$ bodies do: a body may be run as a statement
// (EXECUTE in a DO block, a function, dblink), so each body is read again as statement text,
// its escapes decoded, to any depth, and its words join the statement around it. A ";" ends a
// statement only at the level it stands on or above. The text is read by every dialect's rules
// (the history does not know which engine will read it); any reading that finds a password
// counts. So a literal that merely shows such a statement counts too: the rule errs towards
// keeping a password off the disk.
#pragma once

#include <QString>
#include <QStringView>

namespace data {

bool SetsPassword(QStringView sql);

// The text with the body of every string literal (quoted, E'', U&'' and $tag$ bodies, by any
// dialect's reading) replaced by "********", whatever its length; the quotes stay. An empty
// body stays empty.
QString MaskStringLiterals(QStringView sql);

// What may be kept on disk of a statement box's text: the text itself, or with its string
// literals masked when it sets a password.
QString KeepableStatementText(const QString& sql);

}  // namespace data
