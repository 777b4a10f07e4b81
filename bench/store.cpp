// Progress store costs: reads happen many times per frame, a commit at most once per frame.
#include "platform/store/store.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"

namespace {

using roam::platform::Log;
using roam::platform::Store;

// A store shaped like a player's: settings plus a few hundred vehicle and challenge keys.
void FillLikeAPlayer(Store& store) {
  store.SetFloat("Begin", 1.0f);
  store.SetFloat("MusicVolume", 0.5f);
  store.SetFloat("ViewDistance", 5000.0f);
  store.SetInt("TotalMoney", 12000);
  for (int n = 0; n < 60; ++n) {
    store.SetInt(std::to_string(n) + "Cards", n % 5);
    store.SetInt(std::to_string(n) + "Bought", n % 2);
    for (int i = 0; i < 3; ++i) {
      store.SetInt("Card" + std::to_string(i) + "CollectedVehicle" + std::to_string(n), 1);
    }
  }
}

// The music manager reads "MusicVolume" five times in one frame.
void BM_StoreReadOneKeyFiveTimes(benchmark::State& state) {
  Log log;
  log.SetEcho(false);
  auto store = Store::Open(":memory:", log);
  FillLikeAPlayer(*store);
  const std::string key = "MusicVolume";
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(store->GetFloat(key));
  }
}
BENCHMARK(BM_StoreReadOneKeyFiveTimes);

// A price tag builds its key text and reads it on every refresh.
void BM_StoreReadBuiltKey(benchmark::State& state) {
  Log log;
  log.SetEcho(false);
  auto store = Store::Open(":memory:", log);
  FillLikeAPlayer(*store);
  int vehicle = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(std::to_string(vehicle) + "Bought"));
    vehicle = (vehicle + 1) % 60;
  }
}
BENCHMARK(BM_StoreReadBuiltKey);

// One frame's commit of ten changed keys to a real file.
void BM_StoreCommitTenKeys(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "roam-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  {
    Log log;
    log.SetEcho(false);
    auto store = Store::Open(folder + "/progress.db", log);
    if (!store) {
      state.SkipWithError("cannot open the store");
    } else {
      FillLikeAPlayer(*store);
      store->Commit();
      std::string keys[10];
      for (int k = 0; k < 10; ++k) keys[k] = std::to_string(k) + "Cards";
      int value = 0;
      for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) store->SetInt(key, value);
        if (!store->Commit()) state.SkipWithError("commit failed");
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_StoreCommitTenKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
