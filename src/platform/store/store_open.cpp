// Opening the store: the file is checked before SQLite opens it and before anything writes
// into it; a file that is not a store we can use is moved aside for a fresh one.

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/detail/store_table.h"
#include "platform/store/store.h"
#include "platform/store/store_files.h"

namespace roam::platform {

using namespace detail;

namespace {

// How long a statement waits for a lock held by another program.
constexpr int kOpenBusyMilliseconds = 1000;
constexpr int kCommitBusyMilliseconds = 50;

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

}  // namespace roam::platform
