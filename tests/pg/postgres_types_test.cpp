// PostgreSQL's internal type names and modifiers onto field types. The traps are the names
// SQLite's affinity rules would misread (interval and point contain "INT", arrays are named
// after their element) and the modifiers that carry a length or a scale.
#include "data/postgres/PostgresTypes.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// Length modifiers carry this header on top of the declared length: a modifier of 34 expects a
// field size of 30.
constexpr int kVarHeader = 4;

// Packs precision into the high 16 bits and scale into the low ones, plus the header: Numeric(10,
// 2) is (10 << 16 | 2) + 4 = 655366, and that case expects ftBCD with size 2, the scale.
int Numeric(int precision, int scale) { return ((precision << 16) | scale) + kVarHeader; }

// One expectation: the type's name and category letter as given, its modifier (-1 when none),
// whether the column auto-increments, and the field type and size it must map to.
struct TypeCase {
  const char* name;
  char category;
  int modifier;
  bool autoIncrement;
  TFieldType type;
  int size;
};

// Modifier -1 on varchar or bpchar gives a memo, and a length beyond 65535 is capped there. Only
// int4 with autoIncrement set becomes ftAutoInc. Interval, point, the "_" array name and uuid all
// end as ftUnknown.
const TypeCase kCases[] = {
    {"varchar", 'S', 30 + kVarHeader, false, ftString, 30},
    {"varchar", 'S', -1, false, ftMemo, 0},
    {"bpchar", 'S', 5 + kVarHeader, false, ftString, 5},
    {"bpchar", 'S', -1, false, ftMemo, 0},
    {"varchar", 'S', 100000 + kVarHeader, false, ftString, 65535},
    {"text", 'S', -1, false, ftMemo, 0},
    {"citext", 'S', -1, false, ftMemo, 0},
    {"name", 'S', -1, false, ftString, 63},
    {"json", 'U', -1, false, ftMemo, 0},
    {"jsonb", 'U', -1, false, ftMemo, 0},
    {"xml", 'U', -1, false, ftMemo, 0},
    {"int2", 'N', -1, false, ftSmallint, 0},
    {"int4", 'N', -1, false, ftInteger, 0},
    {"int4", 'N', -1, true, ftAutoInc, 0},
    {"int8", 'N', -1, false, ftBCD, 0},
    {"numeric", 'N', Numeric(10, 2), false, ftBCD, 2},
    {"numeric", 'N', -1, false, ftBCD, 0},
    {"float4", 'N', -1, false, ftFloat, 0},
    {"float8", 'N', -1, false, ftFloat, 0},
    {"money", 'N', -1, false, ftCurrency, 0},
    {"bool", 'B', -1, false, ftBoolean, 0},
    {"date", 'D', -1, false, ftDate, 0},
    {"time", 'D', -1, false, ftTime, 0},
    {"timetz", 'D', -1, false, ftTime, 0},
    {"timestamp", 'D', 3, false, ftDateTime, 0},
    {"timestamptz", 'D', -1, false, ftDateTime, 0},
    {"bytea", 'U', -1, false, ftBlob, 0},
    {"interval", 'T', -1, false, ftUnknown, 0},
    {"point", 'G', -1, false, ftUnknown, 0},
    {"_int4", 'A', -1, false, ftUnknown, 0},
    {"uuid", 'U', -1, false, ftUnknown, 0},
};

TEST(PostgresTypes, MapsNamesAndModifiers) {
  for (const TypeCase& c : kCases) {
    PostgresType type{c.name, c.category, c.modifier};
    const MappedType mapped = PostgresFieldType(type, c.autoIncrement);
    // Each failure names the type and modifier, since several rows share a name.
    EXPECT_EQ(mapped.type, c.type) << c.name << " modifier " << c.modifier;
    EXPECT_EQ(mapped.size, c.size) << c.name << " modifier " << c.modifier;
  }
}

TEST(PostgresTypes, BuiltinOidsNeedNoLookUpButExtensionTypesDo) {
  struct OidCase {
    Oid oid;
    TFieldType type;
  };
  // Each of these must be found without a look-up and map as its name would.
  const OidCase cases[] = {{23, ftInteger}, {1043, ftMemo}, {17, ftBlob},
                           {1184, ftDateTime}, {1186 /* interval */, ftUnknown}};
  for (const OidCase& c : cases) {
    PostgresType type;
    ASSERT_TRUE(FindBuiltinPostgresType(c.oid, &type)) << c.oid;
    EXPECT_EQ(PostgresFieldType(type).type, c.type) << c.oid;
  }
  PostgresType extension;
  // A number outside the built-in table is not found, so the caller must read the type's name
  // elsewhere.
  EXPECT_FALSE(FindBuiltinPostgresType(16385, &extension));
}

}  // namespace
