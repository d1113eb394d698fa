// Table structures read ahead for a walk over many tables in a known order (the report of every
// table): the walk asks for each table in turn, and a driver may read the next tables while the
// walker works on the ones it has.
//
// Thread rules: not thread-safe. Made and read on the thread that may use the engine (Find
// reads from it unless Holds, so the window thread calls it as long work); Holds reads memory
// only. A driver's stream holds one of its connection's links while a read is on its way, so
// it is destroyed before that connection, on the thread that may use the engine.
#pragma once

#include "data/Driver.h"

namespace data {

class StructureStream {
 public:
  virtual ~StructureStream() = default;
  // True when Find has the table in memory: asking costs no engine work.
  virtual bool Holds(const QString& tableName) const = 0;
  // The structure of a table the stream was made for; reads from the engine when it has not
  // arrived yet (so, unless Holds, call it as long work). nullptr for a table the stream does
  // not hold (not listed, or gone since the list was read): the caller reads that one as
  // usual, the engine being free for it. Raises EDBEngineError when the read fails.
  virtual const TableStructure* Find(const QString& tableName) = 0;
};

// Structures read beforehand, all of them.
class StructuresInMemory final : public StructureStream {
 public:
  explicit StructuresInMemory(TableStructures structures) : structures_(std::move(structures)) {}
  bool Holds(const QString& tableName) const override { return structures_.contains(tableName); }
  const TableStructure* Find(const QString& tableName) override {
    const auto found = structures_.constFind(tableName);
    return found == structures_.cend() ? nullptr : &*found;
  }

 private:
  TableStructures structures_;
};

}  // namespace data
