// libFuzzer target: opening the progress store on an arbitrary file. The store opens (fresh
// when the file was not usable, which is logged), every value it holds reads back after a
// commit and a reopen, and the reopen finds nothing to complain about.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using roam::platform::Log;
  using roam::platform::Store;
  namespace fs = std::filesystem;
  // A folder of this process's own, emptied for every input (copies put aside included).
  const fs::path folder =
      fs::temp_directory_path() / ("roam-fuzz-store-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "progress.db").string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Log log;
  log.SetEcho(false);
  {
    auto store = Store::Open(path, log);
    if (!store) __builtin_trap();
    store->SetInt("TotalMoney", 1234);
    if (!store->Commit()) __builtin_trap();
  }
  log.Clear();
  auto store = Store::Open(path, log);
  if (!store || store->GetInt("TotalMoney") != 1234 || !log.Lines().empty()) __builtin_trap();
  return 0;
}
