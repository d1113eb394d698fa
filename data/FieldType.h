// The engine's field data types, with the ordinals the windows and the report test by,
// and the mapping from a declared column type (SQLite or PostgreSQL) to one of them.
#pragma once

#include <QString>
#include <cstdint>

namespace data {

enum TFieldType : std::uint8_t {
  ftUnknown = 0,
  ftString = 1,
  ftSmallint = 2,
  ftInteger = 3,
  ftWord = 4,
  ftBoolean = 5,
  ftFloat = 6,
  ftCurrency = 7,
  ftBCD = 8,
  ftDate = 9,
  ftTime = 10,
  ftDateTime = 11,
  ftBytes = 12,
  ftVarBytes = 13,
  ftAutoInc = 14,
  ftBlob = 15,
  ftMemo = 16,
  ftGraphic = 17,
  ftFmtMemo = 18,
  ftParadoxOle = 19,
  ftDBaseOle = 20,
  ftTypedBinary = 21,
  ftCursor = 22,
};

struct MappedType {
  TFieldType type = ftUnknown;
  std::uint16_t size = 0;  // declared length (strings, bytes) or scale (decimals); else 0
};

// Maps a declared type such as "VARCHAR(30)", "numeric(10, 2)" or "double precision".
// Case-insensitive. `autoIncrement` marks SQLite AUTOINCREMENT / PostgreSQL serial or identity
// columns, which turn an integer into ftAutoInc.
MappedType MapDeclaredType(const QString& declared, bool autoIncrement = false);

}  // namespace data
