// Reads and writes served from memory, the commit that writes them to the file, and the
// SQLite calls the other store files share.

#include "platform/store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/log.h"
#include "platform/store/detail/store_table.h"
#include "platform/store/store_files.h"

namespace roam::platform {

using namespace detail;

namespace {

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. The range checks come before the cast
// because casting an out-of-range float or a NaN to int is undefined.
int ClampToInt(float value) {
  if (std::isnan(value)) return 0;
  // The bound is 2^31 because INT_MAX has no exact float; the largest float below it, 2147483520,
  // still fits an int.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Compares bits because == would call a NaN different from itself, making every repeat of it a
// change, and would call 0.0 and -0.0 equal, losing the change of sign.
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

std::string Store::DefaultPath() {
  return DefaultStorePath();
}

Store::~Store() {
  // The handle is null after Detach or a refused open, and then there is nothing to write to.
  if (db_ && HasPendingChanges()) Commit();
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
  // The message belongs to the caller once sqlite3_exec sets it, so it is copied into `reason`
  // before being freed.
  reason = message ? message : sqlite3_errmsg(db_.get());
  sqlite3_free(message);
  return false;
}

// Runs a kept statement once and makes it ready for the next use.
bool Store::Run(sqlite3_stmt* statement, std::string& reason) {
  // Only SQLITE_DONE counts as success, so this suits statements that return no rows.
  const int result = sqlite3_step(statement);
  const bool done = result == SQLITE_DONE;
  // The error text is taken before the reset, since later calls on the connection can replace it.
  if (!done) reason = std::string(sqlite3_errstr(result)) + " (" + sqlite3_errmsg(db_.get()) + ")";
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

void Store::BindRow(const std::string& key, const Value& value) {
  sqlite3_stmt* upsert = upsert_.get();
  // SQLITE_STATIC means SQLite keeps a pointer to the key's bytes instead of a copy, so `key` must
  // stay unchanged until Run has stepped the statement and cleared its bindings.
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

// Finalizes the statements before closing the database, so the file is really released before Open
// moves it aside.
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
  // Integers beyond 2^24 may be rounded: 16777217 reads as 16777216.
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
    // The kind counts too: integer 1 replaced by float 1.0 is a change, although both read alike.
    const bool same = current.isFloat == value.isFloat &&
                      (value.isFloat ? SameBits(current.floatValue, value.floatValue)
                                     : current.intValue == value.intValue);
    if (same) return;
    current = value;
  }
  // Repeated writes to a key leave one entry, and only its latest value reaches the file. Each key
  // here is also in `values_`, which WriteChanges relies on.
  changedKeys_.insert(key);
}

void Store::DeleteAll() {
  // An empty store with nothing pending matches the file already.
  if (values_.empty() && !HasPendingChanges()) return;
  values_.clear();
  // Writes queued before the delete are dropped; a key set afterwards is queued again and
  // survives.
  changedKeys_.clear();
  deleteAllPending_ = true;
}

bool Store::Commit() {
  if (!HasPendingChanges()) return true;
  if (readOnly_) return false;
  std::string reason;
  if (!WriteChanges(reason)) {
    // Autocommit is off only while a transaction is open, so a failed BEGIN, or an error after
    // which SQLite rolled back by itself, skips the rollback.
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
  // The queue is emptied only after COMMIT succeeds, so a failed attempt leaves it whole for the
  // next call.
  changedKeys_.clear();
  deleteAllPending_ = false;
  return true;
}

bool Store::WriteChanges(std::string& reason) {
  if (!Run(begin_.get(), reason)) return false;
  // The delete must run before the upserts, or it would erase the rows just written.
  if (deleteAllPending_ && !Run(deleteAll_.get(), reason)) return false;
  for (const std::string& key : changedKeys_) {
    BindRow(key, values_.at(key));
    if (!Run(upsert_.get(), reason)) return false;
  }
  return Run(commit_.get(), reason);
}

}  // namespace roam::platform
