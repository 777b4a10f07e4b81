/*
 * Turns settings into a description of the device and carries out the application's requests to
 * quit and to open web addresses. An address passes through a scheme test, a length limit, a
 * character test and a host check before it is logged, remembered and, when opening is allowed,
 * handed to a child process. The ids of started children are kept in one list, which later opens
 * and the destructor prune without blocking, while a separate call waits for them all.
 */
#include "platform/core/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/settings.h"

extern char** environ;

namespace roam::platform {
namespace {

// Only `text` is folded to lower case, so `prefix` must already be lower case or it can never
// match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters an address may hold as they are (unreserved, reserved and '%'). NUL is
// checked apart: strchr finds it as the list's own terminator.
bool IsUrlChar(char c) {
  return IsAlnum(c) || (c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr);
}

// A host name (letters, digits, '-' and '.', or a bracketed IPv6 address) with an optional
// ":port". A user name before the host ("user@host") is refused.
bool IsAuthority(std::string_view authority) {
  std::string_view host = authority;
  if (host.empty()) return false;
  if (host.front() == '[') {
    const std::size_t close = host.find(']');
    // `close == 1` is "[]", brackets with no address between them.
    if (close == std::string_view::npos || close == 1) return false;
    for (char c : host.substr(1, close - 1)) {
      if (!(IsAlnum(c) || c == ':' || c == '.')) return false;
    }
    host.remove_prefix(close + 1);
    if (host.empty()) return true;
    if (host.front() != ':') return false;
  } else {
    const std::size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.front() == '-' || name.front() == '.') return false;
    for (char c : name) {
      if (!(IsAlnum(c) || c == '-' || c == '.')) return false;
    }
    if (colon == std::string_view::npos) return true;
    host.remove_prefix(colon);
  }
  // Both branches leave `host` starting at the colon, so "example.com:8080" arrives here as
  // ":8080" and yields "8080". A second colon stays in the port and fails the digit test.
  const std::string_view port = host.substr(1);  // after ':'
  if (port.empty() || port.size() > 5) return false;
  return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The address as it can safely go into a log line.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Plain char may be signed; without the cast a byte such as 0xE9 could go negative and index
    // outside `kHex`. A newline (0x0A) comes out as the four characters \x0a.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

}  // namespace

std::optional<DeviceType> ParseDeviceType(std::string_view text) {
  if (text == "desktop") return DeviceType::Desktop;
  if (text == "handheld") return DeviceType::Handheld;
  if (text == "console") return DeviceType::Console;
  return std::nullopt;
}

std::string_view DeviceTypeName(DeviceType type) {
  switch (type) {
    case DeviceType::Desktop:
      return "desktop";
    case DeviceType::Handheld:
      return "handheld";
    case DeviceType::Console:
      return "console";
  }
  return "desktop";
}

std::optional<Device> DeviceFromSettings(const Settings& settings, std::string& error) {
  Device device;
  const std::string type = settings.GetString("device.type");
  if (!type.empty()) {
    const std::optional<DeviceType> parsed = ParseDeviceType(type);
    if (!parsed) {
      error = "device.type: unknown device type '" + type +
              "' (expected desktop, handheld, console or empty)";
      return std::nullopt;
    }
    device.type = *parsed;
  }
  // Without this block the grouping keeps its defaults; with it, all three values are taken from
  // the settings together.
  if (settings.Find("device.digitGrouping")) {
    device.digitGrouping.separator = settings.GetString("device.digitGrouping.separator");
    device.digitGrouping.groupSize = settings.GetInt("device.digitGrouping.groupSize");
    device.digitGrouping.decimalPoint = settings.GetString("device.digitGrouping.decimalPoint");
  }
  // Zero or a negative size leaves the default of the struct in place.
  if (const int width = settings.GetInt("window.width"); width > 0) device.screenWidth = width;
  if (const int height = settings.GetInt("window.height"); height > 0) {
    device.screenHeight = height;
  }
  return device;
}

std::string Device::FormatGrouped(double value, int decimals) const {
  return FormatGroupedFixed(value, decimals, digitGrouping);
}

// Collects only openers that have already finished, so destruction never blocks on one still
// running.
Application::~Application() {
  ReapOpeners();
}

void Application::Quit() {
  // Repeated requests log once, because the flag is set after the first.
  if (!quitRequested_) log_->Info("quit requested");
  quitRequested_ = true;
}

bool Application::IsOpenableAddress(std::string_view address) {
  std::size_t schemeLength = 0;
  if (StartsWithNoCase(address, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(address, "http://")) {
    schemeLength = 7;
  } else {
    return false;
  }
  // The limit counts the whole address, scheme included.
  if (address.size() > 2048) return false;
  if (!std::all_of(address.begin(), address.end(), IsUrlChar)) return false;
  const std::string_view rest = address.substr(schemeLength);
  return IsAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

bool Application::OpenAddress(const std::string& address) {
  ReapOpeners();
  if (!IsOpenableAddress(address)) {
    log_->Warning("refused to open address: " + Printable(address));
    return false;
  }
  log_->Info("open address: " + address);
  // Recorded before the start is tried, so an address stays in the list even when its opener fails
  // to start.
  opened_.push_back(address);
  if (!allowOpening_) return true;

  // argv needs writable char pointers, hence local copies that live through the call.
  std::string program = opener_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (result != 0) {
    // posix_spawnp returns the error number itself, so `result` is read here and not errno.
    log_->Error("cannot start " + program + ": " + std::strerror(result));
    return false;
  }
  openers_.push_back(pid);
  return true;
}

void Application::ReapOpeners() {
  std::erase_if(openers_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // WNOHANG gives 0 for a child still running, which keeps its entry. ECHILD means there is no
    // such child left to wait for, so the entry is dropped too.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void Application::WaitForOpeners() {
  for (pid_t pid : openers_) {
    int status = 0;
    // A signal can interrupt the wait, so it is retried; any other error ends the loop for that
    // child.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  openers_.clear();
}

}  // namespace roam::platform
