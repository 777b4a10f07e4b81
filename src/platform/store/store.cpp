#include "platform/store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/store_files.h"

namespace roam::platform {
namespace {

// Bump when the table changes; a file with another version is not read as a store.
constexpr int kSchemaVersion = 1;
// The table exactly as created; a file whose "kv" table differs is not a store. Kind 0 is an
// integer, 1 a float. `value` has no declared type, so SQLite keeps integers and floats as
// they were bound; a NaN float is stored as NULL (SQLite's own rule for NaN).
constexpr const char* kCreateTable =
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

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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
  if (path_ != kMemoryPath) {
    const Attached file = CheckFile(path_, reason);
    if (file != Attached::Ok) return file;
  }
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);  // a handle comes back even on failure, and must be closed
  if (opened != SQLITE_OK) {
    reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
    return Attached::Failed;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kOpenBusyMilliseconds);

  Attached result = CheckSchema(reason);
  if (result != Attached::Ok) return result;

  // The journal: WAL, synced at checkpoints only, so a commit is one append to the log and a
  // crash loses only what was not committed. WAL is a speed setting: a file system that
  // refuses it still gets a working (slower) store.
  Statement journal;
  if (!Prepare("PRAGMA journal_mode = WAL", journal, reason)) return Attached::Failed;
  const bool stepped = sqlite3_step(journal.get()) == SQLITE_ROW;
  const auto* mode = stepped ? sqlite3_column_text(journal.get(), 0) : nullptr;
  const std::string journalMode = mode ? reinterpret_cast<const char*>(mode) : "";
  journal.reset();
  if (path_ != kMemoryPath && journalMode != "wal") {
    log_.Warning("progress store: " + path_ + " cannot use a write-ahead log (journal mode \"" +
                 journalMode + "\"); saving will be slower");
  }
  if (!Exec("PRAGMA synchronous = NORMAL", reason)) return Attached::Failed;

  result = Load(reason);
  if (result != Attached::Ok) return result;

  if (!Prepare("BEGIN IMMEDIATE", begin_, reason) || !Prepare("COMMIT", commit_, reason) ||
      !Prepare("ROLLBACK", rollback_, reason) || !Prepare("DELETE FROM kv", deleteAll_, reason) ||
      !Prepare("INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO "
               "UPDATE SET kind = excluded.kind, value = excluded.value",
               upsert_, reason)) {
    return Attached::Failed;
  }
  if (sqlite3_db_readonly(raw, "main") == 1) {
    log_.Warning("progress store: " + path_ + " is read-only; changes will not be saved");
  }
  sqlite3_busy_timeout(raw, kCommitBusyMilliseconds);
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
  if (!Prepare("PRAGMA user_version", version, reason)) {
    return IsCorruption(sqlite3_extended_errcode(db_.get())) ? Attached::Corrupt : Attached::Failed;
  }
  int step = sqlite3_step(version.get());
  if (step != SQLITE_ROW) {
    reason = sqlite3_errmsg(db_.get());
    return IsCorruption(step) ? Attached::Corrupt : Attached::Failed;
  }
  const int fileVersion = sqlite3_column_int(version.get(), 0);

  Statement objects;
  if (!Prepare("SELECT count(*) FROM sqlite_master", objects, reason)) {
    return IsCorruption(sqlite3_extended_errcode(db_.get())) ? Attached::Corrupt : Attached::Failed;
  }
  step = sqlite3_step(objects.get());
  if (step != SQLITE_ROW) {
    reason = sqlite3_errmsg(db_.get());
    return IsCorruption(step) ? Attached::Corrupt : Attached::Failed;
  }
  const int objectCount = sqlite3_column_int(objects.get(), 0);

  if (fileVersion == 0 && objectCount == 0) {
    // A new (or empty) database: make it a store.
    const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                               "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                               "; COMMIT";
    if (!Exec(create.c_str(), reason)) {
      std::string ignored;
      Exec("ROLLBACK", ignored);
      return Attached::Failed;
    }
    return Attached::Ok;
  }
  if (fileVersion != kSchemaVersion) {
    reason = "it is an SQLite database with schema version " + std::to_string(fileVersion) +
             ", expected " + std::to_string(kSchemaVersion);
    return Attached::Corrupt;
  }

  Statement table;
  if (!Prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'kv'", table,
               reason)) {
    return Attached::Failed;
  }
  step = sqlite3_step(table.get());
  if (step == SQLITE_DONE) {
    reason = "it is an SQLite database without the kv table";
    return Attached::Corrupt;
  }
  if (step != SQLITE_ROW) {
    reason = sqlite3_errmsg(db_.get());
    return IsCorruption(step) ? Attached::Corrupt : Attached::Failed;
  }
  const unsigned char* sql = sqlite3_column_text(table.get(), 0);
  if (sql == nullptr || std::strcmp(reinterpret_cast<const char*>(sql), kCreateTable) != 0) {
    reason = "it is an SQLite database whose kv table has another layout";
    return Attached::Corrupt;
  }

  // The file is small; checking every page costs little and catches damage that the
  // reads below would not reach.
  Statement check;
  if (!Prepare("PRAGMA quick_check", check, reason)) return Attached::Failed;
  step = sqlite3_step(check.get());
  if (step != SQLITE_ROW) {
    reason = sqlite3_errmsg(db_.get());
    return IsCorruption(step) ? Attached::Corrupt : Attached::Failed;
  }
  const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
  const std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "no verdict";
  if (text != "ok") {
    reason = "the database is damaged (" + FirstProblem(text) + ")";
    return Attached::Corrupt;
  }
  return Attached::Ok;
}

Store::Attached Store::Load(std::string& reason) {
  Statement rows;
  if (!Prepare("SELECT key, kind, value FROM kv", rows, reason)) return Attached::Failed;
  values_.clear();
  int step;
  while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
    std::string key(text ? text : "",
                    static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
    Value value;
    const int kind = sqlite3_column_int(rows.get(), 1);
    if (kind == kIntKind) {
      value.intValue = sqlite3_column_int(rows.get(), 2);
    } else if (kind == kFloatKind) {
      value.isFloat = true;
      value.floatValue = sqlite3_column_type(rows.get(), 2) == SQLITE_NULL
                             ? std::numeric_limits<float>::quiet_NaN()
                             : static_cast<float>(sqlite3_column_double(rows.get(), 2));
    } else {
      reason = "key \"" + key + "\" has unknown kind " + std::to_string(kind);
      return Attached::Corrupt;
    }
    values_[std::move(key)] = value;
  }
  if (step != SQLITE_DONE) {
    reason = sqlite3_errmsg(db_.get());
    return IsCorruption(step) ? Attached::Corrupt : Attached::Failed;
  }
  return Attached::Ok;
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

void Store::Detach() {
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  deleteAll_.reset();
  upsert_.reset();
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
  sqlite3* db = db_.get();
  // Runs a kept statement once and makes it ready for the next use.
  auto run = [&](sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    const bool done = result == SQLITE_DONE;
    if (!done) reason = std::string(sqlite3_errstr(result)) + " (" + sqlite3_errmsg(db) + ")";
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
  };

  if (!run(begin_.get())) return false;
  if (deleteAllPending_ && !run(deleteAll_.get())) return false;
  sqlite3_stmt* upsert = upsert_.get();
  for (const std::string& key : changedKeys_) {
    const Value& value = values_.at(key);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.isFloat) {
      sqlite3_bind_int(upsert, 2, kFloatKind);
      sqlite3_bind_double(upsert, 3, value.floatValue);  // NaN is bound as NULL
    } else {
      sqlite3_bind_int(upsert, 2, kIntKind);
      sqlite3_bind_int(upsert, 3, value.intValue);
    }
    if (!run(upsert)) return false;
  }
  return run(commit_.get());
}

}  // namespace roam::platform
