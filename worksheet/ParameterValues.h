// Values for a statement's parameter markers (":name"), put into its text as string literals
// before it reaches the engine: the engines' drivers here take statement text only. A value
// goes in as a quoted string, which both engines convert where a number or date is wanted
// ('12' compares equal to an integer column's 12).
#pragma once

#include "data/SqlDialect.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The parameter names of `sql` in order of appearance, each once.
QStringList ParameterNames(const QString& sql, data::SqlDialect dialect);

// `sql` with each parameter marker replaced by its value as a string literal. Raises
// EDatabaseError "No value for parameter '%s'" when a name has no value, or when the text
// holds a bare "?" marker beside named ones (it would take a named one's place).
QString WithParameterValues(const QString& sql, data::SqlDialect dialect,
                            const QHash<QString, QString>& values);

// A string literal the engine reads back as exactly `value`.
QString StringLiteral(const QString& value, data::SqlDialect dialect);
