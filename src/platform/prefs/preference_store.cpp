/*
 * Stores typed key-value preferences in one SQLite table, reached through statements prepared once
 * per connection. Opening a file first claims its path within the process, then checks that the
 * file is an intact store of the known format; a file that fails is moved aside and replaced,
 * while a busy one is left alone and the store runs in memory. Reads and writes go through Read
 * and Write, which leave the shared statements reset for the next call. Transactions are nested
 * savepoints counted in transactionDepth_, so they must end in reverse order of their start.
 */
#include "platform/prefs/preference_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>
#include <variant>

#include "platform/core/log.h"

namespace bf {

namespace fs = std::filesystem;

namespace {

// "BFPS" in the file header marks a store written by this game.
constexpr int APPLICATION_ID = 0x42465053;
// TryOpen accepts this exact number only. Raising it without adding a migration there would send
// existing stores aside and start players afresh.
constexpr int FORMAT_VERSION = 1;
const std::string SCHEMA =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id=" +
    std::to_string(APPLICATION_ID) + ";PRAGMA user_version=" + std::to_string(FORMAT_VERSION) + ";";

struct Finalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Files of this process that a store holds open.
std::mutex heldMutex;
// Canonical paths, guarded by heldMutex. Hold adds an entry and the store's destructor removes it.
std::set<std::string> heldFiles;

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a query that answers one row of one column.
bool QueryOne(sqlite3* db, const char* sql, std::string& out, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  // Owns the statement from here on, so the early return below finalizes it too.
  Stmt stmt(raw);
  int rc = sqlite3_step(raw);
  if (rc != SQLITE_ROW) {
    error = rc == SQLITE_DONE ? "no answer" : sqlite3_errmsg(db);
    return false;
  }
  const unsigned char* text = sqlite3_column_text(raw, 0);
  // Copied out, because SQLite's text pointer dies with the statement. NULL becomes an empty
  // string.
  out = text ? reinterpret_cast<const char*>(text) : "";
  return true;
}

// A sibling name for a file that is moved aside, unused so far.
fs::path AsideName(const fs::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  fs::path base = file.string() + ".broken-" + stamp;
  fs::path candidate = base;
  // The stamp has a resolution of one second, so a second file moved within the same second gets
  // the ending "-2", the next "-3", and so on up to "-999".
  for (int n = 2; fs::exists(candidate) && n < 1000; ++n) candidate = base.string() + "-" + std::to_string(n);
  return candidate;
}

// Moves the file and its journal companions; returns the new name of the main file.
bool MoveAside(const fs::path& file, fs::path& target) {
  target = AsideName(file);
  std::error_code ec;
  // The main file goes first. The "-wal" file can hold commits that have not reached the main
  // file, so it has to travel under the matching name; left behind, it would lie next to the fresh
  // store.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path from = file.string() + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target.string() + suffix, ec);
    if (ec) return false;
  }
  return true;
}

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

// Belongs to one connection: Close drops these before the connection itself.
struct PreferenceStore::Statements {
  Stmt get, set, del, delAll, keys;
};

// A row that holds NULL or a blob has found set but no data, so HasKey says true while the typed
// getters return their defaults.
struct PreferenceStore::Value {
  std::variant<std::monostate, int64_t, double, std::string> data;
  bool found = false;
};

PreferenceStore::PreferenceStore() {
  Changed();
  OpenInMemory();
}

// Construction always ends with a usable object: when the path is already claimed or the file
// cannot be opened, the values live in memory and are lost with the store.
PreferenceStore::PreferenceStore(fs::path file) {
  Changed();
  if (!Hold(file)) {
    Log::Warn("Preference store " + Quote(file) +
              " is already open in this process; this store keeps its values in memory only");
    OpenInMemory();
    return;
  }
  if (!OpenFile(file)) {
    Log::Error("Preference store " + Quote(file) + " cannot be used; preferences are kept in memory only");
    OpenInMemory();
  }
}

PreferenceStore::~PreferenceStore() {
  while (transactionDepth_ > 0) {
    // ROLLBACK TO undoes the changes but keeps the savepoint on the stack; RELEASE then removes
    // it. Each round unwinds the innermost level, as all levels share one name.
    Exec("ROLLBACK TO bf_tx; RELEASE bf_tx;");
    --transactionDepth_;
  }
  Close();
  // The claim is given up after Close, so another store in this process cannot open the file while
  // this connection is still up. A store that was refused in Hold has an empty heldPath_ and
  // leaves the holder's entry alone.
  if (!heldPath_.empty()) {
    std::lock_guard lock(heldMutex);
    heldFiles.erase(heldPath_);
  }
}

bool PreferenceStore::Hold(const fs::path& file) {
  std::error_code ec;
  // Resolves links and ".." where the path exists, so two spellings of one file give the same key.
  fs::path key = fs::weakly_canonical(fs::absolute(file, ec), ec);
  std::lock_guard lock(heldMutex);
  if (!heldFiles.insert(key.string()).second) return false;
  heldPath_ = key.string();
  return true;
}

bool PreferenceStore::OpenFile(const fs::path& file) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error("Preference folder " + Quote(file.parent_path()) + " cannot be created: " + ec.message());
    return false;
  }
  std::string error;
  if (TryOpen(file, error)) return true;
  // A store another process is writing is busy, not broken: leave it where it is.
  int code = db_ ? sqlite3_errcode(db_) : SQLITE_OK;
  // Has to come after the error code is read, since Close clears db_. It also releases the file
  // before it is renamed.
  Close();
  // A wrong id, an unknown version or failed check text does not leave one of these codes, so such
  // files go on to be moved aside.
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    Log::Error("Preference store " + Quote(file) + " is in use by another process (" + error + ")");
    return false;
  }
  fs::path aside;
  if (!MoveAside(file, aside)) {
    Log::Error("Preference store " + Quote(file) + " cannot be used (" + error + ") nor moved to " +
               Quote(aside));
    return false;
  }
  Log::Warn("Preference store " + Quote(file) + " cannot be used (" + error + "); moved it to " +
            Quote(aside) + " and started a fresh store at " + Quote(file));
  if (TryOpen(file, error)) return true;
  Close();
  Log::Error("Fresh preference store " + Quote(file) + " cannot be created: " + error);
  return false;
}

bool PreferenceStore::TryOpen(const fs::path& file, std::string& error) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // SQLite usually hands back a connection even when opening fails. It carries the error text and
  // still has to be closed, which the caller does.
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  // Waits up to 2000 ms for another connection's lock before reporting busy.
  sqlite3_busy_timeout(db_, 2000);
  std::string id, tables, version, check;
  if (!QueryOne(db_, "PRAGMA application_id", id, error)) return false;
  if (!QueryOne(db_, "SELECT count(*) FROM sqlite_master", tables, error)) return false;
  // A file without an id but with tables belongs to something else and fails the id check below.
  // An interrupted layout rolls back to id 0 and no tables, so it is simply laid out again.
  if (id == "0" && tables == "0") {
    // New (or never finished) file: lay out the schema in one transaction.
    std::string sql = std::string("BEGIN IMMEDIATE;") + SCHEMA + "COMMIT;";
    if (!Exec(sql.c_str(), &error)) return false;
    id = std::to_string(APPLICATION_ID);
  }
  if (id != std::to_string(APPLICATION_ID)) {
    error = "not a preference store of this game";
    return false;
  }
  if (!QueryOne(db_, "PRAGMA user_version", version, error)) return false;
  if (version != std::to_string(FORMAT_VERSION)) {
    error = "unknown format version " + version;
    return false;
  }
  // Runs before the journal mode is changed, so a damaged file is not converted first.
  if (!QueryOne(db_, "PRAGMA quick_check", check, error)) return false;
  if (check != "ok") {
    error = "damaged: " + check;
    return false;
  }
  std::string mode;
  // The answer is the mode now in effect, not the one asked for, hence the comparison below.
  if (!QueryOne(db_, "PRAGMA journal_mode=WAL", mode, error)) return false;
  // File systems without shared memory keep the rollback journal; both are durable below.
  if (mode != "wal" && !QueryOne(db_, "PRAGMA journal_mode=DELETE", mode, error)) return false;
  // Syncs at every commit. In WAL mode the lower NORMAL level could lose the latest commits on a
  // power cut.
  if (!Exec("PRAGMA synchronous=FULL", &error)) return false;
  if (!Prepare(error)) return false;
  path_ = file;
  return true;
}

void PreferenceStore::OpenInMemory() {
  // A failed file attempt may have left a connection behind. If the in-memory store fails as well,
  // stmts_ stays null: reads then give defaults and writes return false.
  Close();
  path_.clear();
  std::string error;
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !Exec(SCHEMA.c_str(), &error) || !Prepare(error))
    Log::Error("Preference store in memory cannot be created: " + error);
}

bool PreferenceStore::Prepare(std::string& error) {
  // Filled locally and published only when all statements compile, so a non-null stmts_ means that
  // each of them can be used.
  auto stmts = std::make_unique<Statements>();
  struct {
    Stmt* slot;
    const char* sql;
  } list[] = {
      {&stmts->get, "SELECT value FROM prefs WHERE key=?1"},
      {&stmts->set,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value"},
      {&stmts->del, "DELETE FROM prefs WHERE key=?1"},
      {&stmts->delAll, "DELETE FROM prefs"},
      {&stmts->keys, "SELECT key FROM prefs ORDER BY key"},
  };
  for (auto& item : list) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
    item.slot->reset(raw);
  }
  stmts_ = std::move(stmts);
  return true;
}

void PreferenceStore::Close() {
  // Statements go first: sqlite3_close_v2 keeps a connection alive, with its file open, until the
  // last statement is finalized.
  stmts_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PreferenceStore::Exec(const char* sql, std::string* error) {
  if (!db_) return false;
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // The message is allocated by SQLite and must be released with sqlite3_free, which accepts null.
  // Without a connection the function returns earlier and leaves error untouched.
  if (error) *error = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

// --- paths ---------------------------------------------------------------------------------

fs::path PreferenceStore::DataRoot() {
  // Taken as it is, relative or not, and without an application subfolder. An empty variable
  // counts as unset.
  if (std::string dir = EnvOrEmpty("BF_DATA_DIR"); !dir.empty()) return dir;
  std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
  // The XDG rules ignore relative paths.
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / "brawlfield";
  std::string home = EnvOrEmpty("HOME");
  if (home.empty()) home = ".";
  return fs::path(home) / ".local" / "share" / "brawlfield";
}

bool PreferenceStore::IsValidProfileName(const std::string& profile) {
  // The name becomes a single folder under DataRoot. Separators fail the character test below, and
  // "." and ".." are refused here because they would name the root itself or its parent.
  if (profile.empty() || profile.size() > 64 || profile == "." || profile == "..") return false;
  for (char c : profile) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

fs::path PreferenceStore::PathForProfile(const std::string& profile) {
  // With BF_DATA_DIR=/data and profile "p1" this gives /data/p1/prefs.db.
  return DataRoot() / profile / "prefs.db";
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenProfile(const std::string& profile) {
  std::string name = profile;
  if (!IsValidProfileName(name)) {
    Log::Error("Profile name '" + profile +
               "' is not usable (letters, digits, '.', '_', '-'); using 'default'");
    // Unusable names all share the "default" profile's file, so a second such store in this
    // process gets memory only.
    name = "default";
  }
  return std::make_unique<PreferenceStore>(PathForProfile(name));
}

// --- values --------------------------------------------------------------------------------

PreferenceStore::Value PreferenceStore::Read(const std::string& key) const {
  Value v;
  if (!stmts_) return v;
  sqlite3_stmt* s = stmts_->get.get();
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
  // caller's string.
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    v.found = true;
    switch (sqlite3_column_type(s, 0)) {
      case SQLITE_INTEGER:
        v.data = static_cast<int64_t>(sqlite3_column_int64(s, 0));
        break;
      case SQLITE_FLOAT:
        v.data = sqlite3_column_double(s, 0);
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The byte count is asked for after the text, so it refers to the UTF-8 form; using it
        // keeps any zero bytes inside the string.
        v.data = std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        break;
      }
      default:
        break;
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("Preference store " + Quote(path_) + ": reading '" + key + "' failed: " + sqlite3_errmsg(db_));
  }
  // Ends the read; a statement left on its row would hold a read transaction open and keep
  // checkpoints from finishing.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return v;
}

// Kinds are not converted: a key written by SetFloat gives the default here, even if it holds 1.0.
// A stored 3000000000 does not fit an int and gives the default too, with a warning.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  Value v = Read(key);
  const int64_t* i = std::get_if<int64_t>(&v.data);
  if (!i) return defaultValue;
  if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) {
    Log::Warn("Preference '" + key + "' holds an integer out of range; using the default");
    return defaultValue;
  }
  return static_cast<int>(*i);
}

// Accepts only values stored as floating point, so a key written by SetInt(key, 3) gives the
// default. The way through double loses nothing for a float.
float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  Value v = Read(key);
  const double* d = std::get_if<double>(&v.data);
  return d ? static_cast<float>(*d) : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  Value v = Read(key);
  const std::string* s = std::get_if<std::string>(&v.data);
  return s ? *s : defaultValue;
}

bool PreferenceStore::HasKey(const std::string& key) const { return Read(key).found; }

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> out;
  if (!stmts_) return out;
  sqlite3_stmt* s = stmts_->keys.get();
  // Rows come in byte order of the keys. An error ends the loop just as the last row does, so the
  // list may then be short.
  while (sqlite3_step(s) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  sqlite3_reset(s);
  return out;
}

// Runs a statement the caller has already bound. Outside a Transaction the step is its own commit;
// inside one it becomes part of the savepoint. The statement is reset and its bindings cleared on
// failure too, so the next call can bind it again.
bool PreferenceStore::Write(sqlite3_stmt* s, const std::string& key) {
  Changed();
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc == SQLITE_DONE) return true;
  Log::Error("Preference store " + Quote(path_) + ": writing '" + key + "' failed: " + sqlite3_errmsg(db_));
  return false;
}

bool PreferenceStore::SetInt(const std::string& key, int value) {
  if (!stmts_) return false;
  sqlite3_stmt* s = stmts_->set.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(s, 2, value);
  return Write(s, key);
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
  if (!stmts_) return false;
  sqlite3_stmt* s = stmts_->set.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_double(s, 2, static_cast<double>(value));
  return Write(s, key);
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (!stmts_) return false;
  sqlite3_stmt* s = stmts_->set.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return Write(s, key);
}

bool PreferenceStore::DeleteKey(const std::string& key) {
  if (!stmts_) return false;
  sqlite3_stmt* s = stmts_->del.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return Write(s, key);
}

// The "*" is only the key shown in the log if the write fails; the statement takes no parameters.
bool PreferenceStore::DeleteAll() { return stmts_ && Write(stmts_->delAll.get(), "*"); }

bool PreferenceStore::Flush() {
  // There is nothing to checkpoint in memory, and inside a transaction SQLite would refuse, so the
  // answer is only whether a connection exists.
  if (!db_ || inMemory() || transactionDepth_ > 0) return db_ != nullptr;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Busy counts as success: commits are already synced in the write-ahead log, and the checkpoint
  // only copies them into the main file.
  return rc == SQLITE_OK || rc == SQLITE_BUSY;
}

// --- transactions --------------------------------------------------------------------------

PreferenceStore::Transaction::Transaction(PreferenceStore& store) : store_(store) {
  std::string error;
  // The outermost savepoint starts a transaction; further ones nest inside it. If this fails, the
  // object stays inactive: Commit returns false and Rollback does nothing.
  active_ = store_.Exec("SAVEPOINT bf_tx", &error);
  if (active_)
    ++store_.transactionDepth_;
  else
    Log::Error("Preference store " + Quote(store_.path_) + ": cannot begin a transaction: " + error);
}

// Undoes whatever was not committed, for instance on an early return; after Commit it has no
// effect.
PreferenceStore::Transaction::~Transaction() { Rollback(); }

bool PreferenceStore::Transaction::Commit() {
  if (!active_) return false;
  std::string error;
  // Releasing an inner savepoint only merges its changes into the outer one, which can still undo
  // them. Releasing the outermost one is the real commit and can fail, for example when the file
  // is busy.
  bool ok = store_.Exec("RELEASE bf_tx", &error);
  if (!ok) {
    Log::Error("Preference store " + Quote(store_.path_) + ": commit failed: " + error);
    // A failed commit leaves the transaction open. At depth 1 all of it is rolled back; deeper
    // down only this level is, so the outer transaction can go on.
    store_.Exec(store_.transactionDepth_ == 1 ? "ROLLBACK" : "ROLLBACK TO bf_tx; RELEASE bf_tx;");
    Changed();
  }
  // Cleared on failure as well, so the destructor does not roll back an outer level that uses the
  // same savepoint name.
  active_ = false;
  --store_.transactionDepth_;
  return ok;
}

void PreferenceStore::Transaction::Rollback() {
  if (!active_) return;
  Changed();
  store_.Exec("ROLLBACK TO bf_tx; RELEASE bf_tx;");
  active_ = false;
  --store_.transactionDepth_;
}

}  // namespace bf
