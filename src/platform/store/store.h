#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace roam::platform {

class Log;

// The persistent key-value store: everything the game remembers between runs (money, owned
// vehicles, collected cards, settings). Keys are case-sensitive text; a value is a 32-bit
// integer or a 32-bit float, and the last write to a key decides its kind.
//
// Every read is served from memory (the whole store is loaded when it opens); a write is
// visible to the next read at once and is queued for the next Commit, which writes all queued
// changes to the SQLite file in one transaction (WAL journal, synchronous=NORMAL), so a crash
// loses at most the changes since the last commit.
//
// Damage is never written over. Every existing file is checked before anything writes into
// it: a file that is not a store we can use (not a database, damaged pages, a foreign or
// newer format) is moved aside with one log line and a fresh store starts. Each row carries a
// checksum of its key and value, which finds damage SQLite cannot see: such a row is logged
// by key and reads as absent, and a copy of the file as it was is kept aside before the row
// is removed from it. A store written before rows had checksums opens with its values and
// gets them. A file that cannot be written (a read-only file or folder) opens read-only with
// a warning; its changes stay in memory.
//
// Reading a key as the other kind converts its value: an integer key read as a float gives
// the integer's value; a float key read as an integer gives the value truncated toward zero,
// clamped to the int range (NaN reads as 0). So a setting written as a whole number (say by a
// scenario file) still reads as that number.
//
// Main thread only. The log passed to Open must outlive the store.
class Store {
 public:
  // Opens (creating if needed) the store at `path`; ":memory:" keeps it in memory only.
  // Returns nullptr only when even a fresh store cannot be created (the reason is logged);
  // a file that exists but cannot be read for another reason (locked, no permission, a
  // folder) is left alone and also gives nullptr.
  static std::unique_ptr<Store> Open(const std::string& path, Log& log);
  // $XDG_DATA_HOME/roam/progress.db, else $HOME/.local/share/roam/progress.db (the folder is
  // created).
  static std::string DefaultPath();

  // Writes any changes still pending, then closes the file.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int GetInt(const std::string& key) const;      // 0 when absent
  float GetFloat(const std::string& key) const;  // 0.0 when absent
  // Whether the key was last written as a float (tools show it in its own kind).
  bool HoldsFloat(const std::string& key) const;
  // Writing the value and kind a key already holds is not a change.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void DeleteAll();

  bool HasPendingChanges() const { return deleteAllPending_ || !changedKeys_.empty(); }
  // Writes every change since the last commit in one transaction. On a write failure returns
  // false and logs the reason (once per run of failures); the in-memory values stay and the
  // changes stay pending for the next commit. A read-only store returns false at once (it
  // warned when it opened).
  bool Commit();
  bool ReadOnly() const { return readOnly_; }

  std::size_t Size() const { return values_.size(); }  // number of keys
  // Every key, in text order.
  std::vector<std::string> Keys() const;
  const std::string& Path() const { return path_; }

 private:
  struct Value {
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0;
  };
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  enum class Attached { Ok, Corrupt, Failed };

  Store(std::string path, Log& log) : path_(std::move(path)), log_(log) {}
  // Opens the file, checks that it holds a store (or is new), loads it and prepares the
  // statements. On Corrupt or Failed, `reason` says why.
  Attached Attach(std::string& reason);
  static Attached CheckFile(const std::string& path, std::string& reason);
  Attached OpenDatabase(std::string& reason);
  Attached CheckSchema(std::string& reason);
  Attached Load(std::string& reason);
  // Brings a file written before checksums up to date and removes damaged rows, after keeping
  // a copy of the file as it was; then prepares the statements that write.
  Attached Repair(std::string& reason);
  Attached Failure(std::string& reason);  // the reason and kind of the last SQLite error
  bool Prepare(const char* sql, Statement& statement, std::string& reason);
  bool Exec(const char* sql, std::string& reason);
  bool Run(sqlite3_stmt* statement, std::string& reason);
  void BindRow(const std::string& key, const Value& value);
  void Detach();
  void Set(const std::string& key, const Value& value);
  bool WriteChanges(std::string& reason);

  std::string path_;
  Log& log_;
  std::unique_ptr<sqlite3, DatabaseCloser> db_;  // declared first: closed after the statements
  Statement begin_, commit_, rollback_, deleteAll_, upsert_, deleteDamaged_;
  bool readOnly_ = false;
  int fileVersion_ = 0;                   // of the file as opened
  std::vector<std::string> damagedKeys_;  // rows found damaged when the file was loaded

  std::unordered_map<std::string, Value> values_;
  std::unordered_set<std::string> changedKeys_;  // written since the last commit
  bool deleteAllPending_ = false;                // DeleteAll since the last commit
  int failedCommits_ = 0;                        // in a row, for logging
};

}  // namespace roam::platform
