// A writer process killed at random moments: the reopened store is intact and every value is
// the one from before or after the write in flight; batched values always agree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/prefs/preference_store.h"
#include "platform/prefs/temp_dir.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Runs only in the child started by the test below: writes until killed, reporting every
// finished round on the pipe named by BF_PREFS_REPORT_FD.
TEST(PrefsWriter, DISABLED_WriteUntilKilled) {
  const char* file = getenv("BF_PREFS_FILE");
  const char* fd = getenv("BF_PREFS_REPORT_FD");
  ASSERT_TRUE(file && fd);
  int out = std::atoi(fd);
  PreferenceStore store{fs::path(file)};
  int round = store.GetInt("single");
  for (;;) {
    ++round;
    {
      PreferenceStore::Transaction tx(store);
      store.SetInt("a", round);
      store.SetString("text", std::string(static_cast<size_t>(round % 500), 'x') + std::to_string(round));
      store.SetFloat("half", static_cast<float>(round) * 0.5f);
      store.SetInt("b", round);
      ASSERT_TRUE(tx.Commit());
    }
    ASSERT_TRUE(store.SetInt("single", round));
    ASSERT_EQ(write(out, &round, sizeof round), static_cast<ssize_t>(sizeof round));
  }
}

struct Child {
  pid_t pid;
  int reports;
};

Child StartWriter(const fs::path& file) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    setenv("BF_PREFS_FILE", file.c_str(), 1);
    setenv("BF_PREFS_REPORT_FD", std::to_string(fds[1]).c_str(), 1);
    const char* args[] = {"test_prefs", "--gtest_also_run_disabled_tests",
                          "--gtest_filter=PrefsWriter.DISABLED_WriteUntilKilled", nullptr};
    execv("/proc/self/exe", const_cast<char* const*>(args));
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Reads reports until `count` more have come (or the pipe closes); returns the last one.
int ReadReports(int fd, int count, int last) {
  for (int i = 0; i < count; ++i) {
    int value = 0;
    if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
    last = value;
  }
  return last;
}

TEST(PreferenceDurability, KillDuringWritesLeavesOldOrNewValues) {
  test::TempDir dir;
  fs::path file = dir.path() / "prefs.db";
  std::mt19937 rng(7);
  int lastSeen = 0;
  for (int kill = 0; kill < 6; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    Child child = StartWriter(file);
    lastSeen = ReadReports(child.reports, 5 + static_cast<int>(rng() % 40), lastSeen);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    int status = 0;
    waitpid(child.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own, status " << status;
    lastSeen = ReadReports(child.reports, INT32_MAX, lastSeen);
    close(child.reports);

    PreferenceStore store(file);
    ASSERT_EQ(store.path(), file) << "store was not reopened in place";
    int a = store.GetInt("a"), single = store.GetInt("single");
    // The round after the last report may have landed in part: its batch, then its single.
    EXPECT_TRUE(a == lastSeen || a == lastSeen + 1) << a << " vs " << lastSeen;
    EXPECT_TRUE(single == lastSeen || (single == lastSeen + 1 && a == single)) << single << " a " << a;
    EXPECT_EQ(store.GetInt("b"), a);
    EXPECT_EQ(store.GetFloat("half"), static_cast<float>(a) * 0.5f);
    EXPECT_EQ(store.GetString("text"), std::string(static_cast<size_t>(a % 500), 'x') + std::to_string(a));
    lastSeen = single;
  }
  for (auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace bf
