// The read that the fetch benchmarks time on our side: every field of every row of one
// statement, through TQuery, as bytes.
#pragma once

#include "data/TQuery.h"

#include <cstdint>

namespace bench {

// One query for every round, as the program runs every statement through its one qryMain:
// the row store keeps a closed result's blocks for the next result (until an idle moment that
// a benchmark without an event loop never reaches).
inline std::int64_t ReadThroughQuery(data::TQuery& query, const char* select) {
  query.SQL.Clear();
  query.SQL.Add(select);
  query.Open();
  std::int64_t bytes = 0;
  const int fields = query.FieldCount();
  while (!query.Eof()) {
    for (int i = 0; i < fields; ++i) bytes += query.Fields(i)->AsBytes().size();
    query.Next();
  }
  query.Close();
  return bytes;
}

// The whole read alone: every row of one statement into the row store (what Ctrl+End asks of
// the data layer), no field turned into text. Returns the rows read.
inline std::int64_t FetchAllThroughQuery(data::TQuery& query, const char* select) {
  query.SQL.Clear();
  query.SQL.Add(select);
  query.Open();
  query.Last();
  const std::int64_t rows = query.FetchedCount();
  query.Close();
  return rows;
}

}  // namespace bench
