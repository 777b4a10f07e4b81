#pragma once

#include <cstdint>
#include <string>

// The store's table, shared by the code that opens, repairs and writes it.
namespace roam::platform::detail {

// Bump when the table changes; a file with another version is not read as a store, except
// version 1, the same table without checksums, which is brought up to date when it opens.
inline constexpr int kSchemaVersion = 2;
inline constexpr int kUncheckedVersion = 1;
// The table exactly as created; a file whose "kv" table differs is not a store. Kind 0 is an
// integer, 1 a float. `value` has no declared type, so SQLite keeps integers and floats as
// they were bound; a NaN float is stored as NULL (SQLite's own rule for NaN). `sum` is the
// row's checksum (RowSum). Version 1 had no `sum`; adding the column to it gives exactly this
// text.
inline constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, "
    "1)), value, sum INTEGER) WITHOUT ROWID";
inline constexpr const char* kCreateUncheckedTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, "
    "1)), value) WITHOUT ROWID";
inline constexpr int kIntKind = 0;
inline constexpr int kFloatKind = 1;

inline constexpr const char* kMemoryPath = ":memory:";

// A row's checksum: 64-bit FNV-1a over the key's bytes, the kind and the value's 32 bits
// (every NaN counts as the one NaN a row can hold, since the file keeps NaN as NULL).
std::int64_t RowSum(const std::string& key, bool isFloat, int intValue, float floatValue);

}  // namespace roam::platform::detail
