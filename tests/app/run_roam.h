#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace roam::testing {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the `roam` program as a user would. `prefix` goes before the program, e.g. to
// change its environment.
inline RunResult RunRoam(const std::string& arguments, const std::string& prefix = "") {
  const std::string command = prefix + ROAM_BINARY + " " + arguments + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace roam::testing
