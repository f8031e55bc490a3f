// One preference file on SQLite: integer, float and string values by key. Every write is its
// own durable transaction (WAL, synchronous=FULL) unless a Transaction groups several writes
// so that they land together or not at all.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bf {

class PreferenceStore {
 public:
  // Opens or creates the store in `file`. Never fails: a file that cannot be opened or is not
  // a preference store is moved aside (the log names both paths) and a fresh store is
  // started; when no file can be used at all the store lives in memory. A file already held
  // by another store of this process is not shared either: that store also lives in memory.
  explicit PreferenceStore(std::filesystem::path file);
  // A store that keeps its values in memory only.
  PreferenceStore();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The game's data folder: $BF_DATA_DIR when set, else $XDG_DATA_HOME/brawlfield, else
  // ~/.local/share/brawlfield.
  static std::filesystem::path DataRoot();
  // <data folder>/<profile>/prefs.db. Profile names are 1-64 letters, digits, '.', '_' or '-'
  // and not "." or "..".
  static std::filesystem::path PathForProfile(const std::string& profile);
  static bool IsValidProfileName(const std::string& profile);
  // The store of a profile; an invalid name is logged and "default" is used instead.
  static std::unique_ptr<PreferenceStore> OpenProfile(const std::string& profile);

  // Reads give `defaultValue` when the key is missing or holds another type.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  std::vector<std::string> Keys() const;

  // Writes return false (and log why) when the value could not be stored.
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();
  // Folds the write-ahead log into the main file. Values are already durable without it.
  bool Flush();

  // Goes up with every write, rollback and newly made store in the process: a value read
  // from a store stays what the store holds while `&store` and the revision are the same.
  static uint64_t revision() { return revision_.load(std::memory_order_relaxed); }

  // The file in use; empty for a store in memory.
  const std::filesystem::path& path() const { return path_; }
  bool inMemory() const { return path_.empty(); }

  // Groups writes: they become visible to a later open together, at Commit. Without a Commit
  // the destructor rolls them back. Transactions nest; only the outermost one commits.
  class Transaction {
   public:
    explicit Transaction(PreferenceStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Commit();
    void Rollback();
    bool active() const { return active_; }

   private:
    PreferenceStore& store_;
    bool active_;
  };

 private:
  struct Statements;
  struct Value;
  bool TryOpen(const std::filesystem::path& file, std::string& error);
  bool OpenFile(const std::filesystem::path& file);
  bool Prepare(std::string& error);
  Value Read(const std::string& key) const;
  bool Hold(const std::filesystem::path& file);
  void Close();
  void OpenInMemory();
  bool Exec(const char* sql, std::string* error = nullptr);
  bool Write(sqlite3_stmt* stmt, const std::string& key);

  std::filesystem::path path_;
  std::string heldPath_;  // entry in the process-wide table of open files
  static void Changed() { revision_.fetch_add(1, std::memory_order_relaxed); }
  static inline std::atomic<uint64_t> revision_{0};
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> stmts_;
  int transactionDepth_ = 0;
};

}  // namespace bf
