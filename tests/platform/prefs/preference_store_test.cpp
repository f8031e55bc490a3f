// The preference store: typed values, deletes, batches, the data folder and damaged files.
#include "platform/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>

#include "platform/prefs/log_capture.h"
#include "platform/prefs/temp_dir.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  // The temporary stream is closed at the end of the statement, so the bytes are written out
  // before a store opens the file.
  std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<fs::path> BrokenFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".broken-") != std::string::npos) out.push_back(e.path());
  return out;
}

// Reads a value with a connection of its own, bypassing the store.
int ReadIntRaw(const fs::path& p, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key=?1", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  // The result is -1 when no row is found, so tests should not store -1 under a key they read this
  // way.
  int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return v;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Must stay ahead of file_, whose initialiser reads it. The p folder does not exist yet, so the
  // store has to create it.
  test::TempDir dir_;
  fs::path file_ = dir_.path() / "p" / "prefs.db";
};

TEST_F(PreferenceStoreTest, ValuesKeepTheirTypeAcrossReopen) {
  // The explicit length of 40 keeps the null byte and the tail after it; without it the string
  // would end after 35 characters. The quotes and the SQL text show that values are not pasted
  // into statements.
  const std::string awkward("it's \"quoted\"; DROP TABLE prefs;--\n\0tail", 40);
  {
    PreferenceStore store(file_);
    ASSERT_FALSE(store.inMemory());
    EXPECT_TRUE(store.SetInt("min", INT_MIN));
    EXPECT_TRUE(store.SetInt("max", INT_MAX));
    EXPECT_TRUE(store.SetFloat("f", -0.1f));
    EXPECT_TRUE(store.SetString("ru", "Петушок"));
    EXPECT_TRUE(store.SetString("awkward", awkward));
    EXPECT_TRUE(store.SetString("", "empty key"));
    EXPECT_TRUE(store.SetInt("over", 1));
    EXPECT_TRUE(store.SetInt("over", 2));  // overwrite keeps one row
  }
  PreferenceStore store(file_);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  // Exact comparison is right here: a float widened to double and narrowed again gives the same
  // value.
  EXPECT_EQ(store.GetFloat("f"), -0.1f);
  EXPECT_EQ(store.GetString("ru"), "Петушок");
  EXPECT_EQ(store.GetString("awkward"), awkward);
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_EQ(store.GetInt("over"), 2);
  // Eight writes went to seven different keys, the empty key among them.
  EXPECT_EQ(store.Keys().size(), 7u);
}

TEST_F(PreferenceStoreTest, MissingOrOtherTypedKeysGiveTheDefault) {
  PreferenceStore store(file_);
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  // Text that looks like a number is still text, so GetInt gives the default instead of 7.
  store.SetString("s", "7");
  EXPECT_EQ(store.GetInt("none", 9), 9);
  EXPECT_EQ(store.GetInt("f", 9), 9);
  EXPECT_EQ(store.GetInt("s", 9), 9);
  EXPECT_EQ(store.GetFloat("i", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_TRUE(store.HasKey("f"));
  EXPECT_FALSE(store.HasKey("none"));
}

TEST_F(PreferenceStoreTest, DeletesAreDurable) {
  {
    PreferenceStore store(file_);
    for (const char* k : {"a", "b", "c"}) store.SetInt(k, 1);
    EXPECT_TRUE(store.DeleteKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store.DeleteKey("never there"));
    EXPECT_TRUE(store.Flush());
  }
  {
    PreferenceStore store(file_);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(store.DeleteAll());
  }
  EXPECT_TRUE(PreferenceStore(file_).Keys().empty());
}

TEST_F(PreferenceStoreTest, TransactionLandsWholeOrNotAtAll) {
  {
    PreferenceStore store(file_);
    store.SetInt("coins", 100);
    {
      // Leaving the scope without Commit rolls the batch back, so coins returns to 100 and owned_
      // is gone.
      PreferenceStore::Transaction tx(store);
      store.SetInt("coins", 50);
      store.SetInt("owned_", 1);
      // Not committed: both writes go.
    }
    EXPECT_EQ(store.GetInt("coins"), 100);
    EXPECT_FALSE(store.HasKey("owned_"));
    // This outer transaction stays open around the two inner ones. Rolling back the first inner
    // one drops only its own write; the second one's commit becomes durable only when the outer
    // one commits.
    PreferenceStore::Transaction tx(store);
    store.SetInt("coins", 40);
    {
      PreferenceStore::Transaction inner(store);
      store.SetInt("inner", 1);
      inner.Rollback();
    }
    {
      PreferenceStore::Transaction inner(store);
      store.SetInt("owned_", 1);
      EXPECT_TRUE(inner.Commit());
    }
    // Another connection still sees the value from before the open outer transaction.
    EXPECT_EQ(ReadIntRaw(file_, "coins"), 100);
    EXPECT_TRUE(tx.Commit());
    // A transaction can be committed once; after that Commit reports false.
    EXPECT_FALSE(tx.Commit());
  }
  PreferenceStore store(file_);
  EXPECT_EQ(store.GetInt("coins"), 40);
  EXPECT_EQ(store.GetInt("owned_"), 1);
  EXPECT_FALSE(store.HasKey("inner"));
}

// A file of another SQLite application.
void WriteForeignDatabase(const fs::path& p) {
  fs::create_directories(p.parent_path());
  sqlite3* db = nullptr;
  sqlite3_open(p.c_str(), &db);
  // The result is a sound SQLite file, so the store cannot go by a successful open and has to
  // notice that the contents are not its own.
  sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// One of ours whose data pages were overwritten.
void WriteDamagedStore(const fs::path& p) {
  {
    PreferenceStore store(p);
    PreferenceStore::Transaction tx(store);
    // The values alone take 80,000 bytes, enough to spread over many pages, so the damage below
    // hits real data.
    for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    tx.Commit();
  }
  sqlite3* db = nullptr;
  sqlite3_open(p.c_str(), &db);
  // Moves everything from the write-ahead log into the main file and drops the log, so that no
  // intact copy of a page is left to hide the damage.
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = ReadAll(p);
  // Starts at offset 4196, inside the second 4096-byte block, and overwrites 64 bytes in each
  // block from there on. The first block with the file header stays intact, so the file still
  // looks like a database.
  for (size_t i = 4096 + 100; i < bytes.size(); i += 4096) bytes.replace(i, 64, std::string(64, '\x5a'));
  WriteAll(p, bytes);
}

TEST_F(PreferenceStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& p) { WriteAll(p, std::string(3000, '\x7f') + "not sqlite"); }},
      {"foreign database", WriteForeignDatabase},
      {"damaged pages", WriteDamagedStore},
      {"a folder in the way", [](const fs::path& p) { fs::create_directories(p / "x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir_.path() / c.name / "prefs.db";
    c.make(file);
    bool wasFolder = fs::is_directory(file);
    // Taken before the store touches the file, so the comparison below proves that the old bytes
    // were moved aside unchanged.
    std::string before = wasFolder ? "" : ReadAll(file);
    // Starts after the case is prepared, because the damaged store is made with a PreferenceStore
    // whose log lines do not belong to this check.
    test::LogCapture log;
    {
      PreferenceStore store(file);
      EXPECT_FALSE(store.inMemory());
      EXPECT_TRUE(store.Keys().empty());
      EXPECT_TRUE(store.SetInt("fresh", 1));
    }
    auto broken = BrokenFiles(file.parent_path());
    ASSERT_EQ(broken.size(), 1u);
    if (!wasFolder) {
      EXPECT_EQ(ReadAll(broken[0]), before);
    }
    EXPECT_TRUE(log.Contains("'" + file.string() + "'")) << log.All();
    EXPECT_TRUE(log.Contains("'" + broken[0].string() + "'")) << log.All();
    EXPECT_EQ(PreferenceStore(file).GetInt("fresh"), 1);
    // The reopen just above found a healthy store, so no second file may have been set aside.
    EXPECT_EQ(BrokenFiles(file.parent_path()).size(), 1u);
  }
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsAFreshStore) {
  // SQLite treats a zero-length file as a new database, so it must not be moved aside as broken.
  WriteAll(file_, "");
  PreferenceStore store(file_);
  EXPECT_TRUE(store.SetInt("a", 1));
  EXPECT_TRUE(BrokenFiles(file_.parent_path()).empty());
}

TEST_F(PreferenceStoreTest, AStoreLockedByAnotherWriterIsLeftInPlace) {
  fs::create_directories(file_.parent_path());
  sqlite3* other = nullptr;
  sqlite3_open(file_.c_str(), &other);
  // With a rollback journal, an exclusive transaction shuts out readers as well, so the store
  // cannot even inspect the file. That must count as busy and not as damaged: the store works in
  // memory and leaves the file where it is.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; CREATE TABLE t(x);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  {
    test::LogCapture log;
    PreferenceStore store(file_);
    EXPECT_TRUE(store.inMemory());
    EXPECT_TRUE(log.Contains("in use by another process")) << log.All();
  }
  EXPECT_TRUE(BrokenFiles(file_.parent_path()).empty());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(PreferenceStoreTest, OneFileIsHeldByOneStoreOfTheProcess) {
  PreferenceStore first(file_);
  // The extra dot spells the same file differently, so the check for a file already held cannot
  // rely on comparing the path text as given.
  PreferenceStore second(dir_.path() / "p" / "." / "prefs.db");
  EXPECT_FALSE(first.inMemory());
  EXPECT_TRUE(second.inMemory());
  second.SetInt("a", 2);
  EXPECT_FALSE(first.HasKey("a"));
}

TEST(PreferencePaths, DataRootFollowsOverrideThenXdgThenHome) {
  struct Case {
    const char *bf, *xdg, *home, *expected;
  };
  // The override is used as it stands, while the other roots get a brawlfield folder added. A
  // relative XDG path is passed over in favour of HOME.
  const Case cases[] = {
      {"/tmp/bfroot", "/x/data", "/home/u", "/tmp/bfroot"},
      {nullptr, "/x/data", "/home/u", "/x/data/brawlfield"},
      {nullptr, "relative/data", "/home/u", "/home/u/.local/share/brawlfield"},
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/brawlfield"},
  };
  // Copies the value, since a later setenv may invalidate the pointer from getenv, and keeps unset
  // apart from empty.
  auto keep = [](const char* n) {
    const char* v = getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto put = [](const char* n, const char* v) { v ? setenv(n, v, 1) : unsetenv(n); };
  auto saved = std::array{keep("BF_DATA_DIR"), keep("XDG_DATA_HOME"), keep("HOME")};
  for (const auto& c : cases) {
    put("BF_DATA_DIR", c.bf);
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(PreferenceStore::DataRoot(), fs::path(c.expected));
  }
  put("BF_DATA_DIR", "/r");
  EXPECT_EQ(PreferenceStore::PathForProfile("p2"), fs::path("/r/p2/prefs.db"));
  const char* names[] = {"BF_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  // Restores the environment for the tests that follow in this process; a variable that was unset
  // is unset again.
  for (int i = 0; i < 3; ++i) put(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

TEST(PreferencePaths, ProfileNamesCannotLeaveTheDataFolder) {
  for (const char* ok : {"default", "p2", "Player_1.test-x"})
    EXPECT_TRUE(PreferenceStore::IsValidProfileName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/abs", "a b", "x\n"})
    EXPECT_FALSE(PreferenceStore::IsValidProfileName(bad)) << bad;
  // One long name of otherwise valid letters shows that length is limited too.
  EXPECT_FALSE(PreferenceStore::IsValidProfileName(std::string(65, 'a')));
  test::TempDir root(true);
  test::LogCapture log;
  // A rejected name does not fail the open: the store falls back to the default profile inside the
  // data folder and logs the name it refused.
  auto store = PreferenceStore::OpenProfile("../escape");
  EXPECT_EQ(store->path(), root.path() / "default" / "prefs.db");
  EXPECT_TRUE(log.Contains("'../escape'"));
}

}  // namespace
}  // namespace bf
