// One index definition of a table, as the table structure and the report show it.
#pragma once

#include <QFlags>
#include <QString>

namespace data {

enum class IndexOption {
  Primary = 0x01,
  Unique = 0x02,
  Descending = 0x04,
  CaseInsensitive = 0x08,
  Expression = 0x10,
};
Q_DECLARE_FLAGS(IndexOptions, IndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(IndexOptions)

struct IndexDef {
  QString Name;        // empty for an unnamed primary index
  IndexOptions Options;
  QString Fields;      // key field names joined by ";" without spaces; empty for an expression index
  QString Expression;  // key expression list as written; empty unless Options has Expression
  QString Condition;   // the whole subset (partial index) condition; empty when there is none
};

}  // namespace data
