/*
 * Exercises a key-value store, from reads and writes in memory up to killed processes and damaged
 * files. The usual path on disk is to open a store through the fixture, set values, commit or
 * close, then open the same path again and compare. Log lines count as results too: a clean open
 * must leave the log empty, and one that set damage aside must say so. Tests close the store
 * before they alter its file, because recent commits may still sit in the log beside it. Forked
 * children report through exit codes, signals or a pipe.
 */
#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "store_test_util.h"

namespace roam::platform {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Comparing bits tells -0.0f from 0.0f and lets a NaN equal itself, neither of which == does on
// floats.
std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// Runs SQL on a file with a plain SQLite connection, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only, so the calling test goes on unless it checks
  // HasFatalFailure.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(result, SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// Gives each test its own folder, store path and log. The member order matters: path_ is built
// from folder_, so folder_ must be declared first.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { log_.SetEcho(false); }

  std::unique_ptr<Store> OpenStore() {
    auto store = Store::Open(path_, log_);
    // ASSERT macros need a function returning void, so this only records the failure. Callers must
    // still check the pointer before using it.
    EXPECT_NE(store, nullptr) << "log: " << LogText();
    return store;
  }

  // The store and everything put beside or aside from it.
  void RemoveStoreFiles() {
    // The prefix also matches the "-wal" and "-shm" files and the "progress.db.corrupt-" names, so
    // a loop can start its next case with nothing left over.
    for (const auto& name : folder_.EntriesStartingWith("progress.db")) {
      std::filesystem::remove(folder_.File(name));
    }
  }

  std::string LogText() const {
    std::string text;
    for (const auto& line : log_.Lines()) text += line + "\n";
    return text;
  }

  TempFolder folder_;
  std::string path_ = folder_.File("progress.db");
  Log log_;
};

// --- values, in memory -----------------------------------------------------------------

TEST(StoreValues, AbsentKeysReadZero) {
  Log log;
  // SQLite keeps a ":memory:" database without a file, so these tests need no folder and share
  // nothing with each other.
  auto store = Store::Open(":memory:", log);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("TotalMoney"), 0);
  EXPECT_EQ(store->GetFloat("Begin"), 0.0f);
  EXPECT_EQ(store->GetInt(""), 0);
  EXPECT_EQ(store->Size(), 0u);
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_TRUE(store->Commit());  // nothing to write is not a failure
}

// One key holds one value of one kind. Reading it as the other kind converts without changing what
// is stored: 2.75 reads as the integer 2 but stays 2.75, and the size stays 1 through the changes
// of kind.
TEST(StoreValues, LastWriteDecidesTheKind) {
  Log log;
  auto store = Store::Open(":memory:", log);
  ASSERT_NE(store, nullptr);

  store->SetInt("k", 7);
  EXPECT_EQ(store->GetInt("k"), 7);
  EXPECT_EQ(store->GetFloat("k"), 7.0f);

  store->SetFloat("k", 2.75f);
  EXPECT_EQ(store->GetFloat("k"), 2.75f);
  EXPECT_EQ(store->GetInt("k"), 2);

  store->SetInt("k", -3);
  EXPECT_EQ(store->GetInt("k"), -3);
  EXPECT_EQ(store->GetFloat("k"), -3.0f);
  EXPECT_EQ(store->Size(), 1u);
}

// Casting a float outside the int range, or a NaN, is undefined in C++, so the store has to handle
// those before converting. The table covers both signs, both infinities and the edges: 2147483520
// must pass through unchanged, while 1e20 must stop at INT32_MAX.
TEST(StoreValues, FloatReadAsIntTruncatesAndClamps) {
  struct Case {
    float stored;
    int expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {2.9f, 2},
      {-2.9f, -2},
      {0.5f, 0},
      {-0.0f, 0},
      {1e20f, INT32_MAX},
      {-1e20f, INT32_MIN},
      {inf, INT32_MAX},
      {-inf, INT32_MIN},
      {nan, 0},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {-2147483648.0f, INT32_MIN},
  };
  Log log;
  auto store = Store::Open(":memory:", log);
  ASSERT_NE(store, nullptr);
  for (const Case& c : cases) {
    store->SetFloat("f", c.stored);
    EXPECT_EQ(store->GetInt("f"), c.expected) << "stored " << c.stored;
  }
}

TEST(StoreValues, KeysAreCaseSensitiveAndExact) {
  Log log;
  auto store = Store::Open(":memory:", log);
  ASSERT_NE(store, nullptr);
  const std::vector<std::string> keys = {"TotalMoney",  "totalmoney", "TOTALMONEY", "TotalMoney ",
                                         " TotalMoney", "7Cards",     "07Cards"};
  // Values start at 1 because an absent key reads 0, and a lost first key would otherwise go
  // unnoticed.
  for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
  EXPECT_EQ(store->Size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << "key '" << keys[i] << "'";
  }
}

TEST(StoreValues, RewritingTheSameValueIsNoChange) {
  Log log;
  auto store = Store::Open(":memory:", log);
  ASSERT_NE(store, nullptr);
  store->SetInt("StartVehicle", 2);
  store->SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(store->HasPendingChanges());
  ASSERT_TRUE(store->Commit());
  EXPECT_FALSE(store->HasPendingChanges());

  store->SetInt("StartVehicle", 2);
  // NaN never equals itself, so comparing the values with == would see a change here each time.
  // The store must treat this write as a repeat.
  store->SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(store->HasPendingChanges());

  store->SetFloat("StartVehicle", 2.0f);  // same number, other kind
  EXPECT_TRUE(store->HasPendingChanges());
  ASSERT_TRUE(store->Commit());
  // Zero is also what an absent key reads, yet it is written and committed here so that the next
  // write differs from it in the sign bit alone.
  store->SetFloat("Zero", 0.0f);
  ASSERT_TRUE(store->Commit());
  store->SetFloat("Zero", -0.0f);  // a different float
  EXPECT_TRUE(store->HasPendingChanges());
}

// The deletion must show in reads at once, before a commit, and a key set afterwards must outlive
// it. The commit then carries both, leaving one key.
TEST(StoreValues, DeleteAllRemovesEveryKeyAtOnce) {
  Log log;
  auto store = Store::Open(":memory:", log);
  ASSERT_NE(store, nullptr);
  store->SetInt("TotalMoney", 500);
  store->SetFloat("Begin", 1.0f);
  store->DeleteAll();
  EXPECT_EQ(store->Size(), 0u);
  EXPECT_EQ(store->GetInt("TotalMoney"), 0);
  EXPECT_EQ(store->GetFloat("Begin"), 0.0f);
  store->SetFloat("Begin", 1.0f);
  EXPECT_EQ(store->GetFloat("Begin"), 1.0f);
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->Size(), 1u);
}

// --- persistence ------------------------------------------------------------------------

TEST_F(StoreTest, ValuesAndTrickyKeysSurviveReopen) {
  struct Entry {
    std::string key;
    bool isFloat;
    int intValue;
    float floatValue;
  };
  // The numbers are the limits of int plus floats that lose something if rounded or printed on the
  // way: the smallest denormal, negative zero, an infinity, NaN and a third. The keys hold quotes,
  // SQL, wildcards, UTF-8, an empty name and a NUL inside, whose length of 10 is passed so that it
  // is not cut at "nul".
  const std::vector<Entry> entries = {
      {"TotalMoney", false, 2147483647, 0},
      {"Debt", false, -2147483647 - 1, 0},
      {"MusicVolume", true, 0, 0.5f},
      {"ViewDistance", true, 0, 5000.0f},
      {"Card2CollectedVehicle7", false, 1, 0},
      {"tiny", true, 0, std::numeric_limits<float>::denorm_min()},
      {"negativeZero", true, 0, -0.0f},
      {"infinite", true, 0, -std::numeric_limits<float>::infinity()},
      {"nan", true, 0, std::numeric_limits<float>::quiet_NaN()},
      {"third", true, 0, 1.0f / 3.0f},
      {"it's", false, 1, 0},
      {"say \"hi\"", false, 2, 0},
      {"a;b;c", false, 3, 0},
      {"x'); DROP TABLE kv;--", false, 4, 0},
      {"'; DELETE FROM kv; SELECT '", true, 0, 4.5f},
      {"%_*?\\", false, 5, 0},
      {"", false, 6, 0},
      {"Fahrzeug\xc3\xa4 \xe8\xbd\xa6", false, 7, 0},
      {std::string("nul\0inside", 10), false, 8, 0},
      {std::string(5000, 'k'), false, 9, 0},
  };
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    for (const Entry& e : entries) {
      if (e.isFloat) {
        store->SetFloat(e.key, e.floatValue);
      } else {
        store->SetInt(e.key, e.intValue);
      }
    }
    ASSERT_TRUE(store->Commit()) << LogText();
  }
  // The first store was closed at the end of the block above, so what is read from here on comes
  // from the file.
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log_.Lines().empty()) << LogText();
  EXPECT_EQ(store->Size(), entries.size());
  for (const Entry& e : entries) {
    if (e.isFloat) {
      EXPECT_EQ(Bits(store->GetFloat(e.key)), Bits(e.floatValue)) << "key '" << e.key << "'";
    } else {
      EXPECT_EQ(store->GetInt(e.key), e.intValue) << "key '" << e.key << "'";
    }
  }
  // The kind survives as well: the float keys still truncate, the int keys still convert.
  EXPECT_EQ(store->GetInt("third"), 0);
  // A float cannot hold 2147483647 exactly; the nearest one is 2147483648.
  EXPECT_EQ(store->GetFloat("TotalMoney"), 2147483648.0f);
}

TEST_F(StoreTest, KindChangesAndOverwritesPersist) {
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("a", 1);
    store->SetFloat("b", 1.5f);
    ASSERT_TRUE(store->Commit());
    store->SetFloat("a", 2.5f);
    store->SetInt("b", 3);
    ASSERT_TRUE(store->Commit());
    store->SetInt("a", 4);  // changed twice within one frame: the last write counts
    store->SetFloat("a", 5.5f);
    ASSERT_TRUE(store->Commit());
  }
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetFloat("a"), 5.5f);
  // Reading 5 as an integer and 5.5 as a float shows that the float kind was saved, not just a
  // converted number.
  EXPECT_EQ(store->GetInt("a"), 5);
  EXPECT_EQ(store->GetInt("b"), 3);
  EXPECT_EQ(store->Size(), 2u);
}

TEST_F(StoreTest, DeleteAllWithSetsInTheSameFrameCommitsBoth) {
  // Each frame runs on a store that already holds three committed keys, and its changes go out in
  // one commit. The order inside the frame decides the result: a set before DeleteAll is lost and
  // a set after it stays.
  struct Case {
    const char* name;
    std::function<void(Store&)> frame;
    std::vector<std::pair<std::string, int>> expected;  // every key left, with its value
  };
  const std::vector<Case> cases = {
      {"delete only", [](Store& s) { s.DeleteAll(); }, {}},
      {"delete then set",
       [](Store& s) {
         s.DeleteAll();
         s.SetInt("Quality", 3);
         s.SetInt("TotalMoney", 10);
       },
       {{"Quality", 3}, {"TotalMoney", 10}}},
      {"set, delete, set",
       [](Store& s) {
         s.SetInt("Fresh", 1);
         s.DeleteAll();
         s.SetInt("GameView", 1);
       },
       {{"GameView", 1}}},
      {"delete, set, delete",
       [](Store& s) {
         s.DeleteAll();
         s.SetInt("Quality", 3);
         s.DeleteAll();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On the first pass there is no file yet; remove then returns false and does not throw.
    std::filesystem::remove(path_);
    {
      auto store = OpenStore();
      ASSERT_NE(store, nullptr);
      store->SetInt("TotalMoney", 900);
      store->SetInt("StartVehicle", 2);
      store->SetInt("Quality", 5);
      ASSERT_TRUE(store->Commit());
      c.frame(*store);
      ASSERT_TRUE(store->Commit());
      EXPECT_FALSE(store->HasPendingChanges());
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Size(), c.expected.size());
    for (const auto& [key, value] : c.expected) EXPECT_EQ(store->GetInt(key), value) << key;
    // None of the frames sets this key again, so finding 2 here would mean the committed deletion
    // never reached the file.
    EXPECT_EQ(store->GetInt("StartVehicle"), 0);
  }
}

// There is no Commit call on purpose: destroying the store has to write the pending change. The
// crash tests rely on the reverse, that a killed process never gets to this step.
TEST_F(StoreTest, ClosingWritesChangesNotYetCommitted) {
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("TotalMoney", 42);
  }
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("TotalMoney"), 42);
}

TEST_F(StoreTest, FileIsWalAndHoldsTheTable) {
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("TotalMoney", 1);
    ASSERT_TRUE(store->Commit());
    // While open, commits go to the write-ahead log beside the file.
    EXPECT_TRUE(std::filesystem::exists(path_ + "-wal"));
  }
  // WAL mode is recorded in the database file itself, so a plain connection that never asked for
  // it still reports "wal". The store is closed first, which leaves this as the only connection.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'TotalMoney'", -1, &statement,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// --- write failures ---------------------------------------------------------------------

TEST_F(StoreTest, FailedCommitKeepsChangesPendingUntilItSucceeds) {
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  store->SetInt("TotalMoney", 100);
  ASSERT_TRUE(store->Commit());

  // Another program holds the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock without changing anything, and WAL lets readers carry on,
  // so only writing is blocked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetInt("TotalMoney", 250);
  // The deletion sits between two sets so that the later retry has to repeat it as well. The file
  // still holds 100 from the first commit, and 250 must never show up again.
  store->DeleteAll();
  store->SetInt("TotalMoney", 300);
  store->SetFloat("MusicVolume", 0.5f);
  EXPECT_FALSE(store->Commit());
  // The second failure adds no log line, but it is counted: the message after the first success
  // speaks of 2 failed attempts.
  EXPECT_FALSE(store->Commit());
  EXPECT_TRUE(log_.Contains("cannot save changes to " + path_)) << LogText();
  EXPECT_EQ(log_.Lines().size(), 1u) << "a run of failures is logged once:\n" << LogText();
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_EQ(store->GetInt("TotalMoney"), 300);
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.5f);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  EXPECT_TRUE(store->Commit()) << LogText();
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_TRUE(log_.Contains("again after 2 failed attempts")) << LogText();
  // Closing first makes sure the values below are read back from the file and not from this
  // store's memory.
  store.reset();

  auto reopened = OpenStore();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("TotalMoney"), 300);
  EXPECT_EQ(reopened->GetFloat("MusicVolume"), 0.5f);
  EXPECT_EQ(reopened->Size(), 2u);
}

// --- crashes ----------------------------------------------------------------------------

TEST_F(StoreTest, CrashRightAfterCommitKeepsEveryCommittedValue) {
  // The child opens its own store and never touches the fixture's log. It leaves through _exit,
  // which runs no destructors or exit handlers, so it does not tear down its copy of the fixture
  // or carry on with the test run.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log log;
    log.SetEcho(false);
    auto store = Store::Open(path_, log);
    if (!store) _exit(2);
    store->SetInt("TotalMoney", 1234);
    store->SetFloat("MusicVolume", 0.25f);
    store->SetInt("7Bought", 1);
    if (!store->Commit()) _exit(3);
    store->SetInt("TotalMoney", 99999);  // never committed
    store->SetInt("Uncommitted", 1);
    // SIGKILL cannot be caught, so the store's destructor does not run. A normal exit from this
    // scope would write the two pending values and spoil the test.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log_.Lines().empty()) << LogText();
  EXPECT_EQ(store->GetInt("TotalMoney"), 1234);
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.25f);
  EXPECT_EQ(store->GetInt("7Bought"), 1);
  EXPECT_EQ(store->GetInt("Uncommitted"), 0);
  // The three committed keys; a fourth would be the uncommitted one.
  EXPECT_EQ(store->Size(), 3u);
}

// The child commits frames that each set every key to the frame number and reports each
// commit through a pipe; it is killed at an arbitrary moment, mostly in the middle of a
// commit. Reopening must show one whole frame: every key equal, and no older than the last
// frame reported as committed.
TEST_F(StoreTest, CrashDuringCommitsLeavesOneWholeFrame) {
  constexpr int kKeys = 20;
  // The fixed seed repeats the same waits and delays in each run, though where the kill lands
  // still depends on scheduling.
  std::mt19937 random(7);
  // The rounds share one file, so each child opens what the last kill left behind and the parent's
  // check, and frame numbers keep rising across rounds.
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      Log log;
      log.SetEcho(false);
      auto store = Store::Open(path_, log);
      if (!store) _exit(2);
      // Numbering goes on from the frame found in the file. Starting again at 1 would make old and
      // new frames look alike.
      for (int frame = store->GetInt("key0") + 1;; ++frame) {
        if (frame % 7 == 0) store->DeleteAll();  // a reset of progress, refilled in the frame
        for (int k = 0; k < kKeys; ++k) store->SetInt("key" + std::to_string(k), frame);
        store->SetFloat("frame", static_cast<float>(frame));
        if (!store->Commit()) _exit(3);
        // The report goes out only after Commit has returned true, so a number in the pipe stands
        // for a frame that has to survive the kill.
        if (write(pipeEnds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
      }
    }
    // The parent must give up its write end. While it stayed open, the draining loop after the
    // kill would never see the end of the pipe and would block.
    close(pipeEnds[1]);
    // Waits for 1 to 40 reports, so the kill falls at different distances from the start of the
    // child.
    const int framesToWait = 1 + static_cast<int>(random() % 40);
    int lastReported = 0;
    for (int seen = 0; seen < framesToWait; ++seen) {
      ASSERT_EQ(read(pipeEnds[0], &lastReported, sizeof lastReported),
                static_cast<ssize_t>(sizeof lastReported))
          << "the child stopped early";
    }
    usleep(static_cast<useconds_t>(random() % 200));  // land anywhere in a frame
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    int frame = 0;
    // Frames reported between the last wait and the kill are still in the pipe. If the parent
    // waited for frame 5 and the child went on to report 6 and 7, the lower bound must be 7, and 8
    // is the most the file may hold.
    while (read(pipeEnds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) {
      lastReported = frame;
    }
    close(pipeEnds[0]);

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    const int found = store->GetInt("key0");
    EXPECT_GE(found, lastReported);
    EXPECT_LE(found, lastReported + 1);  // the frame in flight may have made it
    EXPECT_EQ(store->GetFloat("frame"), static_cast<float>(found));
    for (int k = 1; k < kKeys; ++k) EXPECT_EQ(store->GetInt("key" + std::to_string(k)), found);
    // Twenty numbered keys and "frame". A wrong count would show a deletion saved without its
    // refill, or the reverse.
    EXPECT_EQ(store->Size(), static_cast<std::size_t>(kKeys + 1));
  }
  EXPECT_TRUE(log_.Lines().empty()) << LogText();
}

// --- damaged and foreign files ----------------------------------------------------------

// Builds a file at `path` that is not a valid store.
using FileMaker = std::function<void(const std::string& path)>;

// Fills a store with the given number of keys and closes it on return, so that callers can edit
// the file's bytes afterwards. More keys make more pages: 400 are used where the damage needs
// several. The log is its own, which keeps the fixture's log clean for the checks.
void MakeValidStore(const std::string& path, int keys) {
  Log log;
  log.SetEcho(false);
  auto store = Store::Open(path, log);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < keys; ++i) store->SetInt("Card" + std::to_string(i) + "CollectedVehicle7", i);
  ASSERT_TRUE(store->Commit());
}

// Each case builds a bad file, opens it and expects the same outcome: an empty usable store at the
// path, the old bytes untouched under one new name, and a single log line with both paths and the
// reason. A second open must then find nothing to complain about.
TEST_F(StoreTest, InvalidFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    FileMaker make;
    const char* reasonFragment;
  };
  const std::vector<Case> cases = {
      {"text", [](const std::string& p) { WriteBytes(p, "this is not a progress store\n"); },
       "not an SQLite database"},
      {"one byte", [](const std::string& p) { WriteBytes(p, "x"); }, "not an SQLite database"},
      {"random bytes",
       [](const std::string& p) {
         std::mt19937 random(3);
         std::string bytes(8192, '\0');
         for (char& b : bytes) b = static_cast<char>(random());
         WriteBytes(p, bytes);
       },
       "not an SQLite database"},
      {"SQLite header, then garbage",
       [](const std::string& p) {
         // The first 16 bytes are the right SQLite header string, so the file gets past a check of
         // that alone and a different reason is expected. The whole comes to 16 + 4080 = 4096
         // bytes.
         WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
       },
       "not a database"},
      {"another program's database",
       [](const std::string& p) {
         // This never sets user_version, which SQLite starts at 0, so the version alone gives the
         // file away.
         RunSql(p,
                "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores "
                "VALUES ('ann', 10)");
       },
       "schema version 0"},
      {"a newer store version",
       [](const std::string& p) {
         MakeValidStore(p, 3);
         RunSql(p, "PRAGMA user_version = 3");
       },
       "schema version 3, expected 2"},
      {"a kv table of another layout",
       [](const std::string& p) {
         // The version matches here, so only a look at the table's own definition can reject the
         // file.
         RunSql(p, "CREATE TABLE kv (key TEXT, value INTEGER); PRAGMA user_version = 2");
       },
       "another layout"},
      {"the right version without the table",
       [](const std::string& p) { RunSql(p, "CREATE TABLE t (a); PRAGMA user_version = 2"); },
       "without the kv table"},
      {"a schema format this SQLite cannot read (one header byte)",
       [](const std::string& p) {
         MakeValidStore(p, 3);
         std::string bytes = ReadBytes(p);
         bytes[47] = '\x09';  // the schema format number, 1 to 4
         WriteBytes(p, bytes);
       },
       "unsupported file format"},
      {"damage that leaves the schema looking empty",
       [](const std::string& p) {
         MakeValidStore(p, 400);
         // The two edits together make the file look like a new database with no tables. It must
         // not be taken for a fresh store, because the pages with the old rows are still in it.
         std::string bytes = ReadBytes(p);
         bytes[103] = bytes[104] = '\0';                        // no cells on the schema page
         bytes[60] = bytes[61] = bytes[62] = bytes[63] = '\0';  // user version 0
         WriteBytes(p, bytes);
       },
       "the database is damaged"},
      {"damaged pages",
       [](const std::string& p) {
         MakeValidStore(p, 400);  // several pages
         std::string bytes = ReadBytes(p);
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // With pages of 4096 bytes, the range 4096 to 12287 covers pages 2 and 3. Page 1 with the
         // header and schema stays whole, so the damage shows only when the other pages are
         // checked.
         for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = '\xab';
         WriteBytes(p, bytes);
       },
       "the database is damaged (Page 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    RemoveStoreFiles();
    c.make(path_);
    // An ASSERT that fails inside a maker only leaves the maker, so the case has to be stopped
    // here.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Read before the store is opened, since opening moves the file away and puts a new one in its
    // place.
    const std::string original = ReadBytes(path_);
    ASSERT_FALSE(original.empty());

    {
      auto store = OpenStore();
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(store->Size(), 0u);
      store->SetInt("TotalMoney", 77);
      ASSERT_TRUE(store->Commit()) << LogText();
    }

    const auto moved = folder_.EntriesStartingWith("progress.db.corrupt-");
    ASSERT_EQ(moved.size(), 1u) << LogText();
    EXPECT_EQ(ReadBytes(folder_.File(moved[0])), original);
    ASSERT_EQ(log_.Lines().size(), 1u) << LogText();
    const std::string& line = log_.Lines().front();
    EXPECT_NE(line.find(path_ + " is not a valid store"), std::string::npos) << line;
    EXPECT_NE(line.find("moved it to " + folder_.File(moved[0])), std::string::npos) << line;
    EXPECT_NE(line.find(c.reasonFragment), std::string::npos) << line;

    log_.Clear();
    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(log_.Lines().empty()) << LogText();
    EXPECT_EQ(reopened->GetInt("TotalMoney"), 77);
    EXPECT_EQ(reopened->Size(), 1u);
  }
}

TEST_F(StoreTest, SideFilesMoveWithTheInvalidFile) {
  // None of the three is a real SQLite file. The side files must leave with the main one, or the
  // fresh database would start beside a log that belongs to another file.
  WriteBytes(path_, "garbage");
  WriteBytes(path_ + "-wal", "old log");
  WriteBytes(path_ + "-shm", "old index");
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  const auto moved = folder_.EntriesStartingWith("progress.db.corrupt-");
  ASSERT_EQ(moved.size(), 3u) << LogText();
  // The main name comes first in the sorted list because it is a prefix of the other two.
  EXPECT_EQ(ReadBytes(folder_.File(moved[0])), "garbage");
  EXPECT_EQ(ReadBytes(folder_.File(moved[1])), "old index");  // sorted: -shm before -wal
  EXPECT_EQ(ReadBytes(folder_.File(moved[2])), "old log");
  EXPECT_EQ(moved[1], moved[0] + "-shm");
  EXPECT_EQ(moved[2], moved[0] + "-wal");
}

TEST_F(StoreTest, RepeatedCorruptFilesNeverOverwriteEarlierCopies) {
  // Fast enough to land in the same second, which is the case that needs the counter.
  const std::vector<std::string> contents = {"first broken file", "second broken file",
                                             "third broken file"};
  for (const std::string& bytes : contents) {
    WriteBytes(path_, bytes);
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
  }
  const auto moved = folder_.EntriesStartingWith("progress.db.corrupt-");
  ASSERT_EQ(moved.size(), contents.size()) << LogText();
  std::vector<std::string> found;
  for (const auto& name : moved) found.push_back(ReadBytes(folder_.File(name)));
  // Both lists are sorted so that only the contents count. Which dated name holds which text
  // depends on when the clock ticks over during the loop.
  std::sort(found.begin(), found.end());
  std::vector<std::string> expected = contents;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

TEST_F(StoreTest, EmptyFileIsAFreshStore) {
  // SQLite takes a file of zero bytes for a new database, so there is nothing to keep and nothing
  // to log.
  WriteBytes(path_, "");
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Size(), 0u);
    store->SetFloat("Begin", 1.0f);
    ASSERT_TRUE(store->Commit());
  }
  EXPECT_TRUE(log_.Lines().empty()) << LogText();
  EXPECT_TRUE(folder_.EntriesStartingWith("progress.db.corrupt-").empty());
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetFloat("Begin"), 1.0f);
}

TEST_F(StoreTest, UnusablePathGivesNullAndLeavesItAlone) {
  const std::string inMissingFolder = folder_.File("missing/progress.db");
  EXPECT_EQ(Store::Open(inMissingFolder, log_), nullptr);
  EXPECT_TRUE(log_.Contains("cannot open " + inMissingFolder)) << LogText();

  // A folder at the path is not a damaged store: it must be neither moved aside nor replaced, and
  // the caller gets null.
  const std::string aFolder = folder_.File("folder.db");
  std::filesystem::create_directory(aFolder);
  EXPECT_EQ(Store::Open(aFolder, log_), nullptr);
  EXPECT_TRUE(log_.Contains("cannot open " + aFolder)) << LogText();
  EXPECT_TRUE(std::filesystem::is_directory(aFolder));
  EXPECT_TRUE(folder_.EntriesStartingWith("folder.db.corrupt-").empty());
}

// A store written before rows had checksums: it opens with every value and no complaint,
// and the rows get their checksums at once.
TEST_F(StoreTest, StoreWithoutChecksumsKeepsItsValuesAndGetsThem) {
  // Builds the older layout by hand: version 1 and no sum column, with kind 0 for integers and 1
  // for floats. The NaN row holds NULL, because SQLite has no NaN and stores NULL in its place.
  RunSql(path_,
         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, "
         "1)), value) WITHOUT ROWID; PRAGMA user_version = 1; PRAGMA journal_mode = WAL; "
         "INSERT INTO kv VALUES ('TotalMoney', 0, 5000), ('MusicVolume', 1, 0.25), "
         "('nan', 1, NULL)");
  // The first pass opens the old layout and the second opens what the first left behind. Both must
  // read the same values and log nothing.
  for (int open = 0; open < 2; ++open) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log_.Lines().empty()) << LogText();
    EXPECT_EQ(store->GetInt("TotalMoney"), 5000);
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.25f);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->Size(), 3u);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // A row without a checksum would have NULL in sum and drop out of the count, so 3 means that
  // each row was given one.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM kv WHERE typeof(sum) = 'integer'", -1,
                               &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 3);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Damage SQLite cannot see (the file stays a well-formed database): the row's checksum
// finds it. The key is logged and reads as absent, the other keys keep their values, a copy
// of the file as it was is kept aside, and the damaged row is gone from the store after.
TEST_F(StoreTest, DamagedRowsReadAsAbsentAndTheFileIsCopiedFirst) {
  struct Case {
    const char* name;
    FileMaker damage;
    const char* damagedKey;  // as the log names it
  };
  const std::vector<Case> cases = {
      {"a float's bytes",
       [](const std::string& p) {
         std::string bytes = ReadBytes(p);
         const double stored = 12.5;
         char big[8];
         for (int i = 0; i < 8; ++i) {
           // SQLite stores a float as an 8-byte double with the highest byte first, whatever the
           // machine's order. For 12.5 the shifts of 56 and 48 give the bytes 0x40 and 0x29, and
           // the other six are zero.
           big[i] = static_cast<char>(std::bit_cast<std::uint64_t>(stored) >> (56 - 8 * i));
         }
         const std::size_t at = bytes.find(std::string(big, 8));
         ASSERT_NE(at, std::string::npos);
         bytes[at + 2] = '\x20';  // 12.5 would read back as 12.62891
         WriteBytes(p, bytes);
       },
       "\"MusicVolume\""},
      {"a renamed key",
       [](const std::string& p) {
         // The value is untouched and only the key changes, so this is caught only if the checksum
         // covers the key as well.
         RunSql(p, "UPDATE kv SET key = 'TotalMonez' WHERE key = 'TotalMoney'");
       },
       "\"TotalMonez\""},
      {"another kind",
       [](const std::string& p) { RunSql(p, "UPDATE kv SET kind = 1 WHERE key = 'TotalMoney'"); },
       "\"TotalMoney\""},
      {"a lost checksum",
       [](const std::string& p) { RunSql(p, "UPDATE kv SET sum = NULL WHERE key = 'TotalMoney'"); },
       "\"TotalMoney\""},
      {"an integer beyond 32 bits",
       [](const std::string& p) {
         // Cut to 32 bits, 4294967296 + 500 is 500 again, the very value that was saved. The row
         // must be judged by its full value, or this damage would slip through.
         RunSql(p, "UPDATE kv SET value = 4294967296 + 500 WHERE key = 'TotalMoney'");
       },
       "\"TotalMoney\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    RemoveStoreFiles();
    {
      auto store = OpenStore();
      ASSERT_NE(store, nullptr);
      store->SetFloat("MusicVolume", 12.5f);
      store->SetInt("TotalMoney", 500);
      store->SetInt("7Bought", 1);
    }
    c.damage(path_);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Taken after the damage and before the open, because the kept copy must show the file with
    // the bad row still in it.
    const std::string damaged = ReadBytes(path_);
    {
      auto store = OpenStore();
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(store->GetInt("7Bought"), 1);
      // Three keys were saved and one is damaged. The renamed key counts under neither its old nor
      // its new name.
      EXPECT_EQ(store->Size(), 2u);
      EXPECT_TRUE(
          log_.Contains("has damaged entries, read as absent: " + std::string(c.damagedKey)))
          << LogText();
      const auto copies = folder_.EntriesStartingWith("progress.db.corrupt-");
      ASSERT_FALSE(copies.empty()) << LogText();
      EXPECT_EQ(ReadBytes(folder_.File(copies[0])), damaged);
      EXPECT_TRUE(
          log_.Contains("kept a copy of " + path_ + " as it was at " + folder_.File(copies[0])))
          << LogText();
      // Puts the key back, to show that the store still accepts and saves changes after dropping a
      // row.
      store->SetInt("TotalMoney", 600);
    }
    log_.Clear();
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log_.Lines().empty()) << LogText();
    EXPECT_EQ(store->GetInt("TotalMoney"), 600);
    // Setting TotalMoney again brings the count back to 3 where that row was the damaged one. When
    // MusicVolume was lost, only 7Bought and TotalMoney remain, which makes 2.
    EXPECT_EQ(store->Size(), 3u - (c.damagedKey == std::string("\"MusicVolume\"") ? 1u : 0u));
  }
}

// Damaged copies of a store, as a failing disk or an interrupted copy would leave them:
// opening one never gives a wrong value or a key nobody wrote without a log line, anything
// moved or copied aside is the damaged file byte for byte, and the store opens cleanly after.
TEST_F(StoreTest, DamagedCopiesNeverGiveWrongValuesSilently) {
  constexpr int kKeys = 150;
  // Holds each key with its value as a float, so one read function can check both kinds. The
  // integers lie between -1000 and 4476 and the fractions are eighths, which floats hold exactly.
  // None of them is 0, so reading 0 can only mean the key is absent.
  std::vector<std::pair<std::string, float>> written;
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = std::to_string(i) + (i % 3 == 0 ? "Cards" : "ChallengeDone0");
      if (i % 2 == 0) {
        store->SetInt(key, i * 37 - 1000);
        written.emplace_back(key, static_cast<float>(i * 37 - 1000));
      } else {
        store->SetFloat(key, static_cast<float>(i) / 8.0f);
        written.emplace_back(key, static_cast<float>(i) / 8.0f);
      }
    }
  }
  const std::string good = ReadBytes(path_);
  ASSERT_GT(good.size(), 2u * 4096u);
  // The seed is fixed, so a variant number in a failure message names the same damage in the next
  // run.
  std::mt19937 random(11);
  for (int variant = 0; variant < 200; ++variant) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    log_.Clear();
    RemoveStoreFiles();
    std::string bytes = good;
    const std::size_t at = random() % bytes.size();
    switch (variant % 4) {
      case 0:  // one bit
        // The exclusive or flips one of the eight bits, so the byte is sure to change.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
        break;
      case 1:  // one byte
        bytes[at] = static_cast<char>(random());
        break;
      case 2:  // a short run
        // The end is drawn anew before each byte. The first byte is always written, and the run
        // stops at 16 bytes at the latest or at the end of the file.
        for (std::size_t i = at; i < std::min(bytes.size(), at + 1 + random() % 16); ++i) {
          bytes[i] = static_cast<char>(random());
        }
        break;
      case 3:  // cut short
        bytes.resize(at);
        break;
    }
    WriteBytes(path_, bytes);
    {
      auto store = OpenStore();
      ASSERT_NE(store, nullptr) << LogText();
      // These two messages are the permitted explanations for a missing key: the whole file was
      // set aside, or single rows were dropped.
      const bool movedAside = log_.Contains("is not a valid store");
      const bool damagedRows = log_.Contains("has damaged entries");
      std::size_t found = 0;
      for (const auto& [key, value] : written) {
        // Damage may also hit bytes that carry no row, in which case the values all match and no
        // log line is asked for.
        if (store->GetFloat(key) == value) {
          ++found;
        } else {
          EXPECT_EQ(store->GetFloat(key), 0.0f) << key << " read a wrong value\n" << LogText();
          EXPECT_TRUE(movedAside || damagedRows) << key << " went missing silently";
        }
      }
      // Only keys that were written are counted in found, so a larger size would reveal an extra
      // key that the loop above never asks for.
      EXPECT_EQ(store->Size(), found) << "a key nobody wrote";
      for (const auto& name : folder_.EntriesStartingWith("progress.db.corrupt-")) {
        // Side files kept along with a copy have contents of their own, so only the main file is
        // compared with the damaged bytes.
        if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
          EXPECT_EQ(ReadBytes(folder_.File(name)), bytes) << name;
        }
      }
      store->SetInt("after", 1);
    }
    log_.Clear();
    // A second open with an empty log shows that the damage was dealt with once and not carried
    // along in the file.
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log_.Lines().empty()) << LogText();
    EXPECT_EQ(store->GetInt("after"), 1);
  }
}

// Runs `body` in a child process that cannot write into a folder made read-only, even when
// the tests run as root (the child then runs as "nobody"); returns the child's exit status.
int AsUnprivilegedChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // Root may write regardless of folder permissions, so the child gives that up first. The group
    // must change before the user, because an ordinary user may no longer change it. Status 100
    // keeps a failure here apart from the codes that body returns.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit status. The -1 cannot be mistaken for one, since those
  // run from 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A store in a folder that cannot be written opens read-only with a warning, with its values,
// whether it was closed cleanly (no log beside it) or left a log by a crash.
TEST_F(StoreTest, StoreInAReadOnlyFolderOpensReadOnly) {
  for (const bool crashed : {false, true}) {
    SCOPED_TRACE(crashed ? "after a crash" : "closed cleanly");
    chmod(folder_.Path().c_str(), 0777);
    RemoveStoreFiles();
    if (crashed) {
      const pid_t child = fork();
      if (child == 0) {
        Log log;
        log.SetEcho(false);
        auto store = Store::Open(path_, log);
        if (!store) _exit(2);
        store->SetInt("TotalMoney", 900);
        if (!store->Commit()) _exit(3);
        // Killing the child skips the closing step, so the committed value stays in the log beside
        // the file. The read-only open then has to read that log to find 900.
        raise(SIGKILL);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(std::filesystem::exists(path_ + "-wal"));
    } else {
      auto store = OpenStore();
      ASSERT_NE(store, nullptr);
      store->SetInt("TotalMoney", 900);
    }
    for (const auto& name : folder_.EntriesStartingWith("progress.db")) {
      // The files may belong to another user than the one the child runs as. Opening them to
      // everyone leaves the folder as the only obstacle.
      chmod(folder_.File(name).c_str(), 0666);  // the files stay writable
    }
    // Mode 0555 allows listing and opening but not creating or removing entries, so the side files
    // that WAL mode needs cannot be made.
    chmod(folder_.Path().c_str(), 0555);
    const std::string before = ReadBytes(path_);
    const int result = AsUnprivilegedChild([&] {
      Log log;
      log.SetEcho(false);
      auto store = Store::Open(path_, log);
      if (!store) return 2;
      // Each code from 2 to 5 names the step that failed, since a child cannot pass assertion
      // failures on to the parent.
      if (!store->ReadOnly() || !log.Contains("is read-only; changes will not be saved")) return 3;
      if (store->GetInt("TotalMoney") != 900) return 4;
      store->SetInt("TotalMoney", 1000);
      // The commit must fail, while the new value still has to be readable for as long as the
      // store is open.
      if (store->Commit() || store->GetInt("TotalMoney") != 1000) return 5;
      return 0;
    });
    // Write access comes back before the checks, so the files can be removed again whatever the
    // result was.
    chmod(folder_.Path().c_str(), 0777);
    EXPECT_EQ(result, 0);
    // Neither the refused change nor the open itself may have altered the main file.
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_TRUE(folder_.EntriesStartingWith("progress.db.corrupt-").empty());
  }
}

}  // namespace
}  // namespace roam::platform
