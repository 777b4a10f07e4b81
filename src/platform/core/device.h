#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/math/number_format.h"

namespace roam::platform {

class Settings;

enum class DeviceType { Desktop, Handheld, Console };

// What the game may ask about the machine it runs on.
struct Device {
  DeviceType type = DeviceType::Desktop;
  int screenWidth = 1280, screenHeight = 720;
  std::string graphicsDeviceVersion = "headless";
  DigitGrouping digitGrouping;

  // A number as the device groups digits, rounded (halves to even) to `decimals` places
  // (0 to kMaxGroupedDecimals): money and prices with 0 ("1,234,567"), run clocks with 2
  // ("1,234.50"). The one way the game writes grouped numbers, so the setting reaches every one of
  // them.
  std::string FormatGrouped(double value, int decimals = 0) const;
};

// "desktop", "handheld", "console" (exact); anything else gives nothing.
std::optional<DeviceType> ParseDeviceType(std::string_view text);
std::string_view DeviceTypeName(DeviceType type);

// The device as the settings describe it: "device.type" (empty means a desktop, the kind
// of machine this build runs on), "device.digitGrouping" and the window size for the
// screen. Nothing, with a reason in `error`, when the type names no device.
std::optional<Device> DeviceFromSettings(const Settings& settings, std::string& error);

// The quit and open-an-address requests the game makes.
class Application {
 public:
  explicit Application(Log& log, std::string storePageAddress = {})
      : log_(&log), storePageAddress_(std::move(storePageAddress)) {}
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The runner ends the application after the frame in which this was asked.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  // Opens an address in the user's browser. Only http and https addresses with a host
  // name and no spaces, control or non-URL characters are accepted. An accepted address
  // is logged ("open address: <address>") and remembered; when opening is allowed it is
  // handed as one argument to the opener program (xdg-open), started directly with
  // posix_spawnp and never through a shell. Returns false for a refused address, or when
  // the opener could not be started.
  bool OpenAddress(const std::string& address);
  static bool IsOpenableAddress(std::string_view address);
  // Opens the game's store page (the "store.pageAddress" setting) as OpenAddress does.
  bool OpenStorePage() { return OpenAddress(storePageAddress_); }
  const std::string& StorePageAddress() const { return storePageAddress_; }

  // Off by default: headless runs and tests only log the address.
  void SetAllowOpening(bool allow) { allowOpening_ = allow; }
  // The program that opens addresses (default "xdg-open"), searched on PATH.
  void SetOpener(std::string program) { opener_ = std::move(program); }
  const std::vector<std::string>& OpenedAddresses() const { return opened_; }
  // Waits for every opener started so far to finish.
  void WaitForOpeners();

 private:
  void ReapOpeners();

  Log* log_;
  std::string storePageAddress_;
  bool quitRequested_ = false;
  bool allowOpening_ = false;
  std::string opener_ = "xdg-open";
  std::vector<std::string> opened_;
  std::vector<pid_t> openers_;  // started and not yet reaped
};

}  // namespace roam::platform
