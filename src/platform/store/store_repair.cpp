// Loading the rows, each checked against its checksum, and bringing the file up to date:
// a file from before checksums gets them, and damaged rows are removed after a copy of the
// file as it was is kept.

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <limits>

#include "platform/core/json_lines.h"
#include "platform/core/log.h"
#include "platform/store/detail/store_table.h"
#include "platform/store/store.h"
#include "platform/store/store_files.h"

namespace roam::platform {

using namespace detail;

// Load sorts the rows of kv into values_ when their types, range and checksum agree and into
// damagedKeys_ when they do not, so a bad row costs one entry and not the whole store. Repair
// works from those two members and fileVersion_ and does not read the rows itself, so Load must
// have run first. It keeps a copy if there is damage, makes its changes to the file in one
// transaction, and prepares the statements held by the store along the way.
Store::Attached Store::Load(std::string& reason) {
  Statement rows;
  // A file of another version may have no sum column, and naming it would make the prepare fail,
  // so NULL takes its place and the checksum test below is skipped.
  const char* select = fileVersion_ == kSchemaVersion ? "SELECT key, kind, value, sum FROM kv"
                                                      : "SELECT key, kind, value, NULL FROM kv";
  if (!Prepare(select, rows, reason)) return Failure(reason);
  values_.clear();
  damagedKeys_.clear();
  sqlite3_stmt* row = rows.get();
  int step;
  while ((step = sqlite3_step(row)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // SQLite's byte count keeps a key with a zero byte inside whole. A NULL key gives a null
    // pointer and length 0, and becomes the empty string.
    std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    // A row holds what was written only if each column has the type it was written with and
    // the checksum (from version 2 on) agrees.
    const int kind = sqlite3_column_int(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    Value value;
    bool intact = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
    if (kind == kIntKind) {
      const sqlite3_int64 stored = sqlite3_column_int64(row, 2);
      // Read as 64 bits so that a value too large for an int is noticed: 4294967297 would
      // otherwise be cut to 1 and pass.
      intact = intact && valueType == SQLITE_INTEGER && stored >= INT32_MIN && stored <= INT32_MAX;
      value.intValue = static_cast<int>(stored);
    } else if (kind == kFloatKind) {
      value.isFloat = true;
      // SQLite stores a NaN as NULL, so NULL is accepted for a float and read back as NaN.
      intact = intact && (valueType == SQLITE_FLOAT || valueType == SQLITE_NULL);
      value.floatValue = valueType == SQLITE_NULL
                             ? std::numeric_limits<float>::quiet_NaN()
                             : static_cast<float>(sqlite3_column_double(row, 2));
    } else {
      intact = false;
    }
    if (intact && fileVersion_ == kSchemaVersion) {
      intact = sqlite3_column_type(row, 3) == SQLITE_INTEGER &&
               sqlite3_column_int64(row, 3) ==
                   RowSum(key, value.isFloat, value.intValue, value.floatValue);
    }
    if (intact) {
      values_[std::move(key)] = value;
    } else {
      damagedKeys_.push_back(std::move(key));
    }
  }
  // The loop stops at anything but a row, so a read error halfway is told from the end of the
  // table here.
  if (step != SQLITE_DONE) return Failure(reason);
  if (!damagedKeys_.empty()) {
    std::string keys;
    for (const std::string& key : damagedKeys_) {
      keys += (keys.empty() ? "" : ", ") + JsonLines::Quote(key);
    }
    log_.Warning("progress store: " + path_ + " has damaged entries, read as absent: " + keys);
  }
  return Attached::Ok;
}

Store::Attached Store::Repair(std::string& reason) {
  const bool unchecked = fileVersion_ == kUncheckedVersion;
  if (!damagedKeys_.empty() && path_ != kMemoryPath) {
    std::string copyError;
    const std::string copy = CopyStoreAside(path_, std::time(nullptr), copyError);
    // Stopping before the first write leaves the damaged rows in the only file that has them.
    if (copy.empty()) {
      reason = "it has damaged entries and no copy of it could be kept (" + copyError + ")";
      return Attached::Failed;
    }
    log_.Warning("progress store: kept a copy of " + path_ + " as it was at " + copy +
                 "; the damaged entries are removed from the store");
  }
  // A current file without damage is not written, so no write lock is taken for it. BEGIN
  // IMMEDIATE takes that lock at once, so a busy database fails here with nothing changed.
  const bool writes = unchecked || !damagedKeys_.empty();
  if (writes && !Exec("BEGIN IMMEDIATE", reason)) return Failure(reason);
  if (unchecked) {
    // Both statements are transactional in SQLite, so the new column, the version number and the
    // sums filled in below take effect together at COMMIT.
    const std::string upgrade = "ALTER TABLE kv ADD COLUMN sum INTEGER; PRAGMA user_version = " +
                                std::to_string(kSchemaVersion);
    if (!Exec(upgrade.c_str(), reason)) return Failure(reason);
  }
  // This comes after the ALTER TABLE because the upsert names the sum column, which must exist
  // when it is prepared.
  if (!Prepare("BEGIN IMMEDIATE", begin_, reason) || !Prepare("COMMIT", commit_, reason) ||
      !Prepare("ROLLBACK", rollback_, reason) || !Prepare("DELETE FROM kv", deleteAll_, reason) ||
      !Prepare("INSERT INTO kv (key, kind, value, sum) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (key) "
               "DO UPDATE SET kind = excluded.kind, value = excluded.value, sum = excluded.sum",
               upsert_, reason) ||
      // Not by the key's index: a damaged key may sit where its index would not look.
      !Prepare("DELETE FROM kv WHERE +key = ?1", deleteDamaged_, reason)) {
    return Failure(reason);
  }
  if (unchecked) {
    for (const auto& [key, value] : values_) {
      BindRow(key, value);
      if (!Run(upsert_.get(), reason)) return Failure(reason);
    }
  }
  for (const std::string& key : damagedKeys_) {
    // SQLITE_STATIC makes SQLite use the bytes in place, which holds because damagedKeys_ keeps
    // the key alive through the Run below.
    sqlite3_bind_text(deleteDamaged_.get(), 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
    if (!Run(deleteDamaged_.get(), reason)) return Failure(reason);
  }
  if (writes && !Exec("COMMIT", reason)) return Failure(reason);
  fileVersion_ = kSchemaVersion;
  return Attached::Ok;
}

}  // namespace roam::platform
