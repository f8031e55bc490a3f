// Runs the game's executables as real processes for end-to-end tests: output captured,
// bounded in time.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bf::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when killed or timed out
  bool timedOut = false;
  std::string output;  // stdout and stderr together
};

// The directory of the built executables (env BF_BIN, else build/bin).
std::string BinDir();
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutSeconds);

// A process that runs beside the test (a server, a second game). Its output is collected as
// it comes; it is stopped (SIGTERM, then SIGKILL after a grace period) when the object goes.
class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool started() const { return pid_ > 0; }
  std::string output() const;
  // Waits until the output contains `text`; false after `seconds` or when the process ended.
  bool WaitForOutput(const std::string& text, double seconds) const;
  // Stops the process and returns its exit code (-1 when it had to be killed).
  int Stop(double graceSeconds = 5.0);
  // Waits for the process to end by itself and returns its exit code; -1 when it was
  // killed, or after `seconds` (it is then stopped).
  int Wait(double seconds);
  // Ends the process at once, as a crash or a power cut would (SIGKILL).
  void Kill();

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
  int exitCode_ = -1;
  bool stopped_ = false;
  mutable std::mutex mutex_;
  std::string output_;
  bool outputClosed_ = false;
  std::thread reader_;

  // Reaps the process once it exited, or after `seconds`; true when it exited.
  bool Reap(double seconds, int& status) const;
  // Sends `signal` (0: none), waits up to `seconds` for the end, kills it after that.
  int End(int signal, double seconds);
};

// A brawlfield-server on a free loopback port; `address` becomes its "127.0.0.1:PORT" once it
// listens (within `seconds`), and stays empty otherwise.
std::unique_ptr<BackgroundProcess> StartLoopbackServer(std::string& address, double seconds,
                                                       const std::vector<std::string>& extraArgs = {});

}  // namespace bf::test
