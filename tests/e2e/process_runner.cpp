/*
 * Starts child processes whose stdout and stderr share one pipe, and gathers what they print. One
 * route runs a program to its end in the calling thread, reading until the pipe closes or the
 * deadline passes. The other leaves a reader thread filling a buffer under a mutex while the test
 * polls that buffer for a text. Stopping, waiting and killing all meet in one function that reaps
 * the child, then joins the reader, then closes the pipe. The server helper builds on the second
 * route and learns its port from a printed line.
 */
#include "e2e/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

namespace bf::test {

std::string BinDir() {
  const char* env = std::getenv("BF_BIN");
  return env ? env : "build/bin";
}

namespace {
// Forks `argv` with its stdout and stderr on the returned pipe end; the pid goes to `pid`.
int Spawn(const std::vector<std::string>& argv, pid_t& pid) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv needs the list to end in a null pointer; the strings themselves stay owned by `argv`.
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv failed. _exit skips the exit handlers and unflushed stdio copied
    // from the test process; the parent sees code 127.
    _exit(127);
  }
  // The parent has to drop its write end: read() reports end of file only when no writer is left,
  // and both reading loops end on that.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return -1;
  }
  return pipeFds[0];
}
}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutSeconds) {
  ProcessResult result;
  pid_t pid = -1;
  int readFd = Spawn(argv, pid);
  // A failed pipe or fork gives the defaults: exit code -1, no output, `timedOut` false.
  if (readFd < 0) return result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  char buf[4096];
  while (true) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{readFd, POLLIN, 0};
    // Waits in slices of at most 200 ms, so a silent child cannot hold the loop past the deadline;
    // with 50 ms left it waits 50.
    if (poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 200))) > 0) {
      ssize_t n = read(readFd, buf, sizeof buf);
      if (n <= 0) break;
      result.output.append(buf, static_cast<size_t>(n));
    }
  }
  close(readFd);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code, so -1 stays.
  if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv) {
  readFd_ = Spawn(argv, pid_);
  if (readFd_ < 0) return;
  reader_ = std::thread([this] {
    char buf[4096];
    for (;;) {
      // The blocking read happens before the lock is taken, so output() and WaitForOutput() never
      // wait for the child to print.
      ssize_t n = read(readFd_, buf, sizeof buf);
      std::lock_guard lock(mutex_);
      if (n <= 0) {
        outputClosed_ = true;
        return;
      }
      output_.append(buf, static_cast<size_t>(n));
    }
  });
}

BackgroundProcess::~BackgroundProcess() { Stop(); }

std::string BackgroundProcess::output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

bool BackgroundProcess::WaitForOutput(const std::string& text, double seconds) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mutex_);
      // The text is looked for before the closed flag, so a line printed just before the process
      // ended still counts.
      if (output_.find(text) != std::string::npos) return true;
      if (outputClosed_) return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool BackgroundProcess::Reap(double seconds, int& status) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    // Asks before looking at the clock, so even 0 seconds gives one try.
    if (waitpid(pid_, &status, WNOHANG) == pid_) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int BackgroundProcess::End(int signal, double seconds) {
  // A second call, such as the destructor's after Stop(), must not signal or wait again: the pid
  // is already reaped and the system may have reused it. A process that never started gives -1.
  if (stopped_ || pid_ <= 0) return exitCode_;
  stopped_ = true;
  if (signal) kill(pid_, signal);
  int status = 0;
  bool exited = Reap(seconds, status);
  if (!exited) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  } else if (WIFEXITED(status)) {
    exitCode_ = WEXITSTATUS(status);
  }
  // The reader leaves its loop at end of file, so it is joined after the child is gone. The
  // descriptor is closed last, when no thread reads from it any more.
  if (reader_.joinable()) reader_.join();
  close(readFd_);
  return exitCode_;
}

int BackgroundProcess::Stop(double graceSeconds) { return End(SIGTERM, graceSeconds); }

int BackgroundProcess::Wait(double seconds) { return End(0, seconds); }

void BackgroundProcess::Kill() { End(SIGKILL, 0); }

std::unique_ptr<BackgroundProcess> StartLoopbackServer(std::string& address, double seconds,
                                                       const std::vector<std::string>& extraArgs) {
  // Port 0 lets the system pick a free port, so the real one has to be read from the server's
  // output.
  std::vector<std::string> argv{BinDir() + "/brawlfield-server", "--bind", "127.0.0.1", "--port", "0"};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  auto server = std::make_unique<BackgroundProcess>(argv);
  // The server is returned even when it did not come up, so the caller can print its output; the
  // untouched `address` is the sign of failure.
  if (!server->WaitForOutput("listening on", seconds)) return server;
  std::smatch m;
  std::string output = server->output();
  if (std::regex_search(output, m, std::regex(R"(listening on (127\.0\.0\.1:\d+))"))) address = m[1].str();
  return server;
}

}  // namespace bf::test
