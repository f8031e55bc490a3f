// Durability tests: a child process runs a disabled test of the same binary (the writer) and is
// killed with SIGKILL at a random moment, so the parent can check what the store kept.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bf::test {

// Starts `binary --gtest_filter=filter` (a DISABLED_ test) with `env` set and its output
// silenced; the child is told the number of a pipe in `reportFdVariable` and this returns once
// it has written its first byte there (the writer is under way).
inline pid_t StartWriterChild(const char* binary, const std::string& filter, const char* reportFdVariable,
                              const std::vector<std::pair<std::string, std::string>>& env) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv(reportFdVariable, std::to_string(fds[1]).c_str(), 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::string filterArg = "--gtest_filter=" + filter;
    const char* args[] = {binary, "--gtest_also_run_disabled_tests", filterArg.c_str(), nullptr};
    execv("/proc/self/exe", const_cast<char* const*>(args));
    _exit(127);
  }
  close(fds[1]);
  char started = 0;
  EXPECT_EQ(read(fds[0], &started, 1), 1);
  close(fds[0]);
  return pid;
}

// Kills `child` after `delay`; true when it died by the kill (not on its own before it).
inline bool KillAfter(pid_t child, std::chrono::microseconds delay, int& status) {
  std::this_thread::sleep_for(delay);
  if (::kill(child, SIGKILL) != 0) return false;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

}  // namespace bf::test
