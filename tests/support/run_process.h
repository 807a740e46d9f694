// Runs a shell command for the program-level tests and keeps what it printed and how it ended.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace eng::test {

struct ProcessResult {
  int code = -1;  // the exit code; -1 when it could not start or did not exit normally
  std::string out;
};

// `command` goes to the shell as given; stderr is folded into `out`.
inline ProcessResult RunProcess(const std::string& command) {
  const std::string cmd = command + " 2>&1";
  ProcessResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace eng::test
