// The read that the fetch benchmarks time on our side: every field of every row of one
// statement, through TQuery, as bytes.
#pragma once

#include "data/TQuery.h"

#include <cstdint>

namespace bench {

// One query for every round, as the program runs every statement through its one qryMain:
// the row store keeps its first block from one result to the next and gives the rest back.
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

}  // namespace bench
