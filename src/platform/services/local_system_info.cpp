/*
 * Answers system queries from the environment, the kernel and the given options, and opens links
 * by starting an external program. A link passes the address check and then the device's
 * permission before any process is created. The launcher forks twice and uses a pipe to learn
 * whether the program could be started.
 */
#include "platform/services/local_system_info.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace bf {

namespace {

// Starts `program` with `argument` as its only argument, detached (its child is reparented so
// nothing is left to reap). True when the program was found and started.
bool SpawnDetached(const std::string& program, const std::string& argument) {
  // Copied before the fork because allocating memory in the child is not async-signal-safe; exec
  // also wants writable, null-terminated strings.
  std::vector<char> prog(program.begin(), program.end()), arg(argument.begin(), argument.end());
  prog.push_back('\0');
  arg.push_back('\0');
  char* argv[] = {prog.data(), arg.data(), nullptr};
  int report[2];  // the exec error comes back here; a successful exec closes it
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t middle = fork();
  if (middle < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (middle == 0) {
    // Only async-signal-safe calls from here on.
    close(report[0]);
    // The middle process exits at once, so the grandchild is adopted by the system and the game
    // has no long-lived child to wait for.
    if (fork() != 0) _exit(0);
    setsid();
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(argv[0], argv);
    // Saved at once, before another call can overwrite errno.
    int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would never see the end of the pipe.
  close(report[1]);
  int status = 0;
  waitpid(middle, &status, 0);
  int error = 0;
  ssize_t n;
  // A successful exec closes the pipe and the read gives 0; a failed one delivers the error
  // number. Reads interrupted by a signal are retried.
  do n = read(report[0], &error, sizeof error);
  while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n > 0) {
    Log::Warn("OpenURL: cannot start '" + program + "': " + std::strerror(error));
    return false;
  }
  return true;
}

}  // namespace

LocalSystemInfo::LocalSystemInfo(LocalSystemInfoOptions options) : options_(std::move(options)) {
  language_ = options_.language.empty() ? LanguageFromEnvironment() : LanguageFromName(options_.language);
}

SystemLanguage LocalSystemInfo::LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable is skipped as if unset. The first non-empty one decides, even if its
    // language is not recognised.
    if (value && *value) return LanguageFromName(value);
  }
  return SystemLanguage::English;
}

int LocalSystemInfo::systemMemorySize() const {
  if (options_.memoryMegabytes > 0) return options_.memoryMegabytes;
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying so the byte count fits: 2097152 pages of 4096 bytes give 8192
  // megabytes.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

bool LocalSystemInfo::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warn("OpenURL: refused a link that is not a plain http or https address");
    return false;
  }
  if (!options_.opensLinks) {
    Log::Info("OpenURL: nobody watches this device; the link stays shut");
    return false;
  }
  // True means the opener was started, not that the page was shown.
  return SpawnDetached(options_.urlOpener, url);
}

}  // namespace bf
