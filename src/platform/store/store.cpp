#include "platform/store/store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/json_lines.h"
#include "platform/core/log.h"
#include "platform/store/store_files.h"

namespace roam::platform {
namespace {

// Bump when the table changes; a file with another version is not read as a store, except
// version 1, the same table without checksums, which is brought up to date when it opens.
constexpr int kSchemaVersion = 2;
constexpr int kUncheckedVersion = 1;
// The table exactly as created; a file whose "kv" table differs is not a store. Kind 0 is an
// integer, 1 a float. `value` has no declared type, so SQLite keeps integers and floats as
// they were bound; a NaN float is stored as NULL (SQLite's own rule for NaN). `sum` is the
// row's checksum (RowSum). Version 1 had no `sum`; adding the column to it gives exactly this
// text.
constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, "
    "1)), value, sum INTEGER) WITHOUT ROWID";
constexpr const char* kCreateUncheckedTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, "
    "1)), value) WITHOUT ROWID";
constexpr int kIntKind = 0;
constexpr int kFloatKind = 1;
// How long a statement waits for a lock held by another program.
constexpr int kOpenBusyMilliseconds = 1000;
constexpr int kCommitBusyMilliseconds = 50;

constexpr const char* kMemoryPath = ":memory:";
constexpr char kSqliteHeader[] = "SQLite format 3";  // 16 bytes with the final '\0'

// The first line of an integrity report that names a problem, for a one-line log message.
std::string FirstProblem(const std::string& report) {
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(start, end - start);
    if (!line.empty() && line.rfind("***", 0) != 0) return line;
    start = end + 1;
  }
  return report;
}

// Whether an error met while reading an existing file means the file is not a store we can
// use (damaged, not a database, a format this SQLite cannot read, a broken schema), rather
// than a passing condition of the machine (locked, out of memory, a disk error, no
// permission), which leaves the file alone.
bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
      return false;
    default:
      return true;
  }
}

int ClampToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A row's checksum: 64-bit FNV-1a over the key's bytes, the kind and the value's 32 bits
// (every NaN counts as the one NaN a row can hold, since the file keeps NaN as NULL).
std::int64_t RowSum(const std::string& key, bool isFloat, int intValue, float floatValue) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (char c : key) add(static_cast<unsigned char>(c));
  add(isFloat ? kFloatKind : kIntKind);
  const std::uint32_t bits =
      isFloat ? std::bit_cast<std::uint32_t>(
                    std::isnan(floatValue) ? std::numeric_limits<float>::quiet_NaN() : floatValue)
              : static_cast<std::uint32_t>(intValue);
  for (int shift = 0; shift < 32; shift += 8) add(static_cast<unsigned char>(bits >> shift));
  return static_cast<std::int64_t>(hash);
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// Whether an existing store file can be written: SQLite also needs to make its side files
// beside it, so the folder must be writable as well.
bool Writable(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return access(path.c_str(), W_OK) == 0 &&
         access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// A path as an SQLite URI ("file:" with the characters that end or escape a path encoded).
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

void Store::DatabaseCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void Store::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<Store> Store::Open(const std::string& path, Log& log) {
  std::unique_ptr<Store> store(new Store(path, log));
  std::string reason;
  Attached result = store->Attach(reason);
  if (result == Attached::Ok) return store;
  if (result == Attached::Failed) {
    log.Error("progress store: cannot open " + path + ": " + reason);
    return nullptr;
  }

  store->Detach();
  std::string moveError;
  const std::string movedTo = MoveStoreAside(path, std::time(nullptr), moveError);
  if (movedTo.empty()) {
    log.Error("progress store: " + path + " is not a valid store (" + reason +
              ") and could not be moved aside: " + moveError);
    return nullptr;
  }
  log.Warning("progress store: " + path + " is not a valid store (" + reason + "); moved it to " +
              movedTo + " and started a fresh store");

  store.reset(new Store(path, log));
  std::string freshReason;
  if (store->Attach(freshReason) != Attached::Ok) {
    log.Error("progress store: cannot create a fresh store at " + path + ": " + freshReason);
    return nullptr;
  }
  return store;
}

std::string Store::DefaultPath() {
  return DefaultStorePath();
}

Store::~Store() {
  if (db_ && HasPendingChanges()) Commit();
}

Store::Attached Store::Attach(std::string& reason) {
  Attached result = OpenDatabase(reason);
  if (result != Attached::Ok) return result;
  sqlite3* raw = db_.get();
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kOpenBusyMilliseconds);

  result = CheckSchema(reason);
  if (result != Attached::Ok) return result;

  if (!readOnly_) {
    // The journal: WAL, synced at checkpoints only, so a commit is one append to the log and
    // a crash loses only what was not committed. WAL is a speed setting: a file system that
    // refuses it still gets a working (slower) store.
    Statement journal;
    if (!Prepare("PRAGMA journal_mode = WAL", journal, reason)) return Failure(reason);
    const bool stepped = sqlite3_step(journal.get()) == SQLITE_ROW;
    const auto* mode = stepped ? sqlite3_column_text(journal.get(), 0) : nullptr;
    const std::string journalMode = mode ? reinterpret_cast<const char*>(mode) : "";
    journal.reset();
    if (path_ != kMemoryPath && journalMode != "wal") {
      log_.Warning("progress store: " + path_ + " cannot use a write-ahead log (journal mode \"" +
                   journalMode + "\"); saving will be slower");
    }
    if (!Exec("PRAGMA synchronous = NORMAL", reason)) return Attached::Failed;
  }

  result = Load(reason);
  if (result != Attached::Ok) return result;
  if (readOnly_) {
    log_.Warning("progress store: " + path_ + " is read-only; changes will not be saved");
  } else {
    result = Repair(reason);
    if (result != Attached::Ok) return result;
  }
  sqlite3_busy_timeout(raw, kCommitBusyMilliseconds);
  return Attached::Ok;
}

Store::Attached Store::OpenDatabase(std::string& reason) {
  const bool isFile = path_ != kMemoryPath;
  if (isFile) {
    const Attached file = CheckFile(path_, reason);
    if (file != Attached::Ok) return file;
  }
  readOnly_ = isFile && Exists(path_) && !Writable(path_);
  std::string name = path_;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (readOnly_) {
    // Reading a WAL file needs its shared-memory index beside it, which a read-only folder
    // cannot hold; with no log to read, the file alone is the whole store and opens as a
    // file nothing changes. A log left by a crash is read through its index.
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = FileUri(path_) + (Exists(path_ + "-wal") ? "?mode=ro" : "?immutable=1");
  }
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  db_.reset(raw);  // a handle comes back even on failure, and must be closed
  if (opened != SQLITE_OK) {
    reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
    return Attached::Failed;
  }
  return Attached::Ok;
}

// Looks at the file before SQLite does, so that SQLite never opens (and so never writes
// beside) a file that is not a database at all. A missing or empty file is a new store.
Store::Attached Store::CheckFile(const std::string& path, std::string& reason) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return Attached::Ok;
  if (error) {
    reason = error.message();
    return Attached::Failed;
  }
  if (status.type() != fs::file_type::regular) {
    reason = "it is not a regular file";
    return Attached::Failed;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return Attached::Failed;
  }
  char header[sizeof kSqliteHeader] = {};
  const std::size_t read = std::fread(header, 1, sizeof header, file);
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  if (readFailed) {
    reason = "cannot read it";
    return Attached::Failed;
  }
  if (read == 0) return Attached::Ok;
  if (read < sizeof header || std::memcmp(header, kSqliteHeader, sizeof header) != 0) {
    reason = "it is not an SQLite database";
    return Attached::Corrupt;
  }
  return Attached::Ok;
}

Store::Attached Store::CheckSchema(std::string& reason) {
  // Reading the version is the first access to the file: a file that is not a database
  // fails here.
  Statement version;
  if (!Prepare("PRAGMA user_version", version, reason)) return Failure(reason);
  if (sqlite3_step(version.get()) != SQLITE_ROW) return Failure(reason);
  fileVersion_ = sqlite3_column_int(version.get(), 0);

  // Every existing file is checked before anything writes into it, a new-looking one too:
  // damage can leave a file that looks empty. The file is small; checking every page costs
  // little and catches damage that the reads below would not reach.
  Statement check;
  if (!Prepare("PRAGMA quick_check", check, reason)) return Failure(reason);
  if (sqlite3_step(check.get()) != SQLITE_ROW) return Failure(reason);
  const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
  const std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "no verdict";
  if (text != "ok") {
    reason = "the database is damaged (" + FirstProblem(text) + ")";
    return Attached::Corrupt;
  }

  Statement objects;
  if (!Prepare("SELECT count(*) FROM sqlite_master", objects, reason)) return Failure(reason);
  if (sqlite3_step(objects.get()) != SQLITE_ROW) return Failure(reason);
  const int objectCount = sqlite3_column_int(objects.get(), 0);

  if (fileVersion_ == 0 && objectCount == 0) {
    // A new (or empty) database: make it a store.
    const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                               "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                               "; COMMIT";
    if (!Exec(create.c_str(), reason)) {
      std::string ignored;
      Exec("ROLLBACK", ignored);
      return Attached::Failed;
    }
    fileVersion_ = kSchemaVersion;
    return Attached::Ok;
  }
  if (fileVersion_ != kSchemaVersion && fileVersion_ != kUncheckedVersion) {
    reason = "it is an SQLite database with schema version " + std::to_string(fileVersion_) +
             ", expected " + std::to_string(kSchemaVersion);
    return Attached::Corrupt;
  }

  Statement table;
  if (!Prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'kv'", table,
               reason)) {
    return Failure(reason);
  }
  const int step = sqlite3_step(table.get());
  if (step == SQLITE_DONE) {
    reason = "it is an SQLite database without the kv table";
    return Attached::Corrupt;
  }
  if (step != SQLITE_ROW) return Failure(reason);
  const unsigned char* sql = sqlite3_column_text(table.get(), 0);
  const char* expected = fileVersion_ == kSchemaVersion ? kCreateTable : kCreateUncheckedTable;
  if (sql == nullptr || std::strcmp(reinterpret_cast<const char*>(sql), expected) != 0) {
    reason = "it is an SQLite database whose kv table has another layout";
    return Attached::Corrupt;
  }
  return Attached::Ok;
}

Store::Attached Store::Load(std::string& reason) {
  Statement rows;
  const char* select = fileVersion_ == kSchemaVersion ? "SELECT key, kind, value, sum FROM kv"
                                                      : "SELECT key, kind, value, NULL FROM kv";
  if (!Prepare(select, rows, reason)) return Failure(reason);
  values_.clear();
  damagedKeys_.clear();
  sqlite3_stmt* row = rows.get();
  int step;
  while ((step = sqlite3_step(row)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    // A row holds what was written only if each column has the type it was written with and
    // the checksum (from version 2 on) agrees.
    const int kind = sqlite3_column_int(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    Value value;
    bool intact = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
    if (kind == kIntKind) {
      const sqlite3_int64 stored = sqlite3_column_int64(row, 2);
      intact = intact && valueType == SQLITE_INTEGER && stored >= INT32_MIN && stored <= INT32_MAX;
      value.intValue = static_cast<int>(stored);
    } else if (kind == kFloatKind) {
      value.isFloat = true;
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
    if (copy.empty()) {
      reason = "it has damaged entries and no copy of it could be kept (" + copyError + ")";
      return Attached::Failed;
    }
    log_.Warning("progress store: kept a copy of " + path_ + " as it was at " + copy +
                 "; the damaged entries are removed from the store");
  }
  const bool writes = unchecked || !damagedKeys_.empty();
  if (writes && !Exec("BEGIN IMMEDIATE", reason)) return Failure(reason);
  if (unchecked) {
    const std::string upgrade = "ALTER TABLE kv ADD COLUMN sum INTEGER; PRAGMA user_version = " +
                                std::to_string(kSchemaVersion);
    if (!Exec(upgrade.c_str(), reason)) return Failure(reason);
  }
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
    sqlite3_bind_text(deleteDamaged_.get(), 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
    if (!Run(deleteDamaged_.get(), reason)) return Failure(reason);
  }
  if (writes && !Exec("COMMIT", reason)) return Failure(reason);
  fileVersion_ = kSchemaVersion;
  return Attached::Ok;
}

Store::Attached Store::Failure(std::string& reason) {
  sqlite3* db = db_.get();
  if (reason.empty()) reason = sqlite3_errmsg(db);
  const bool damage = IsDamage(sqlite3_extended_errcode(db));
  if (sqlite3_get_autocommit(db) == 0) {
    std::string ignored;
    Exec("ROLLBACK", ignored);
  }
  return damage ? Attached::Corrupt : Attached::Failed;
}

bool Store::Prepare(const char* sql, Statement& statement, std::string& reason) {
  sqlite3_stmt* raw = nullptr;
  const int result =
      sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  if (result != SQLITE_OK) {
    reason = sqlite3_errmsg(db_.get());
    return false;
  }
  return true;
}

bool Store::Exec(const char* sql, std::string& reason) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  reason = message ? message : sqlite3_errmsg(db_.get());
  sqlite3_free(message);
  return false;
}

// Runs a kept statement once and makes it ready for the next use.
bool Store::Run(sqlite3_stmt* statement, std::string& reason) {
  const int result = sqlite3_step(statement);
  const bool done = result == SQLITE_DONE;
  if (!done) reason = std::string(sqlite3_errstr(result)) + " (" + sqlite3_errmsg(db_.get()) + ")";
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

void Store::BindRow(const std::string& key, const Value& value) {
  sqlite3_stmt* upsert = upsert_.get();
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value.isFloat) {
    sqlite3_bind_int(upsert, 2, kFloatKind);
    sqlite3_bind_double(upsert, 3, value.floatValue);  // NaN is bound as NULL
  } else {
    sqlite3_bind_int(upsert, 2, kIntKind);
    sqlite3_bind_int(upsert, 3, value.intValue);
  }
  sqlite3_bind_int64(upsert, 4, RowSum(key, value.isFloat, value.intValue, value.floatValue));
}

void Store::Detach() {
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  deleteAll_.reset();
  upsert_.reset();
  deleteDamaged_.reset();
  db_.reset();
  values_.clear();
  changedKeys_.clear();
  deleteAllPending_ = false;
}

int Store::GetInt(const std::string& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return 0;
  const Value& value = found->second;
  return value.isFloat ? ClampToInt(value.floatValue) : value.intValue;
}

float Store::GetFloat(const std::string& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return 0.0f;
  const Value& value = found->second;
  return value.isFloat ? value.floatValue : static_cast<float>(value.intValue);
}

std::vector<std::string> Store::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool Store::HoldsFloat(const std::string& key) const {
  const auto found = values_.find(key);
  return found != values_.end() && found->second.isFloat;
}

void Store::SetInt(const std::string& key, int value) {
  Value stored;
  stored.intValue = value;
  Set(key, stored);
}

void Store::SetFloat(const std::string& key, float value) {
  Value stored;
  stored.isFloat = true;
  stored.floatValue = value;
  Set(key, stored);
}

void Store::Set(const std::string& key, const Value& value) {
  auto [slot, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    Value& current = slot->second;
    const bool same = current.isFloat == value.isFloat &&
                      (value.isFloat ? SameBits(current.floatValue, value.floatValue)
                                     : current.intValue == value.intValue);
    if (same) return;
    current = value;
  }
  changedKeys_.insert(key);
}

void Store::DeleteAll() {
  // An empty store with nothing pending matches the file already.
  if (values_.empty() && !HasPendingChanges()) return;
  values_.clear();
  changedKeys_.clear();
  deleteAllPending_ = true;
}

bool Store::Commit() {
  if (!HasPendingChanges()) return true;
  if (readOnly_) return false;
  std::string reason;
  if (!WriteChanges(reason)) {
    if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
    if (failedCommits_++ == 0) {
      log_.Error("progress store: cannot save changes to " + path_ + ": " + reason +
                 " (they stay in memory and are retried every frame)");
    }
    return false;
  }
  if (failedCommits_ > 0) {
    log_.Info("progress store: saved to " + path_ + " again after " +
              std::to_string(failedCommits_) + " failed attempts");
    failedCommits_ = 0;
  }
  changedKeys_.clear();
  deleteAllPending_ = false;
  return true;
}

bool Store::WriteChanges(std::string& reason) {
  if (!Run(begin_.get(), reason)) return false;
  if (deleteAllPending_ && !Run(deleteAll_.get(), reason)) return false;
  for (const std::string& key : changedKeys_) {
    BindRow(key, values_.at(key));
    if (!Run(upsert_.get(), reason)) return false;
  }
  return Run(commit_.get(), reason);
}

}  // namespace roam::platform
