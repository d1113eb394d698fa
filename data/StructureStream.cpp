/*
 * Gives a connection a structure stream that holds, in memory, whatever ReadAllStructures returns.
 */
#include "data/StructureStream.h"

namespace data {

std::unique_ptr<StructureStream> Connection::StreamStructures(const QStringList&) {
  // The requested table names go unused, and ReadAllStructures runs here before the stream exists.
  return std::make_unique<StructuresInMemory>(ReadAllStructures());
}

}  // namespace data
