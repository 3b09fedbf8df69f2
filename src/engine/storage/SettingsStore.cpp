#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <map>
#include <optional>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/Storage.h"

namespace kf {
namespace {
struct Value {
  int kind;  // 0 integer, 1 text
  long long number;
  std::string text;
};

/// One engine's connection; closed with the engine.
struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* putInt = nullptr;
  sqlite3_stmt* putText = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::string path;
  // Changes the file could not take yet (it could not be opened, or a write failed): they hold
  // for this run and are written when the file opens again. nullopt = deleted.
  std::map<std::string, std::optional<Value>> pending;
  bool pendingDeleteAll = false;
  unsigned long long changes = 0;

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() {
    // The engine is ending: fold the log in and truncate it, so no -wal or -shm file stays behind.
    if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    Release();
  }
  /// Finalises the statements and closes the connection.
  void Release() {
    for (sqlite3_stmt** st : {&get, &putInt, &putText, &remove}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }
};
Store& S() { return Engine::CurrentService<Store>(); }

enum class Opening { Opened, Damaged, Unavailable };

/// Only these mean the file itself is broken; a full disk, a lock held by another process or a
/// missing permission leave a healthy file that must be kept.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Opening Failed(int code) { return IsDamage(code) ? Opening::Damaged : Opening::Unavailable; }

void Finalize() { S().Release(); }

int Exec(const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(S().db, sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) Log::Error(Str("settings store: ", message ? message : sqlite3_errstr(code)));
  sqlite3_free(message);
  return code;
}

/// quick_check reads every page: a damaged file fails here rather than in the middle of play.
Opening CheckPages() {
  sqlite3_stmt* check = nullptr;
  int code = sqlite3_prepare_v2(S().db, "PRAGMA quick_check", -1, &check, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(check);
  Opening result = Opening::Opened;
  if (code == SQLITE_ROW) {
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") result = Opening::Damaged;
  } else {
    result = Failed(code);
  }
  if (result == Opening::Unavailable)
    Log::Error(Str("settings store ", S().path, " cannot be read now: ", sqlite3_errstr(code)));
  sqlite3_finalize(check);
  return result;
}

Opening TryOpen() {
  auto& s = S();
  int code = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    Log::Error(Str("settings store ", s.path, " cannot be opened now: ", sqlite3_errstr(code)));
    Finalize();
    return Failed(code);
  }
  sqlite3_busy_timeout(s.db, 2000);
  Opening checked = CheckPages();
  if (checked != Opening::Opened) {
    Finalize();
    return checked;
  }
  if ((code = Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) != SQLITE_OK ||
      (code = Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                   "int_value INTEGER, text_value TEXT)")) != SQLITE_OK) {
    Finalize();
    return Failed(code);
  }
  auto prepare = [&](const char* sql, sqlite3_stmt** st) {
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(s.db, sql, -1, st, nullptr);
  };
  prepare("SELECT kind, int_value, text_value FROM settings WHERE key = ?1", &s.get);
  prepare("INSERT OR REPLACE INTO settings (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)", &s.putInt);
  prepare("INSERT OR REPLACE INTO settings (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2)", &s.putText);
  prepare("DELETE FROM settings WHERE key = ?1", &s.remove);
  if (code == SQLITE_OK) return Opening::Opened;
  Log::Error(Str("settings store ", s.path, ": ", sqlite3_errstr(code)));
  Finalize();
  return Failed(code);
}

/// Writes one value (nullopt: deletes the key) into the open file; false when the file refused it.
bool Write(const std::string& key, const std::optional<Value>& value) {
  auto& s = S();
  sqlite3_stmt* st = !value ? s.remove : value->kind == 0 ? s.putInt : s.putText;
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (value && value->kind == 0) sqlite3_bind_int64(st, 2, value->number);
  if (value && value->kind == 1)
    sqlite3_bind_text(st, 2, value->text.c_str(), static_cast<int>(value->text.size()), SQLITE_TRANSIENT);
  const bool written = sqlite3_step(st) == SQLITE_DONE;
  if (!written) Log::Error(Str("settings store: cannot write '", key, "' now: ", sqlite3_errmsg(s.db)));
  sqlite3_reset(st);
  return written;
}

/// Writes the changes held in memory into the open file, all or none.
void WritePending() {
  auto& s = S();
  if (!s.db || (s.pending.empty() && !s.pendingDeleteAll)) return;
  bool written = Exec("BEGIN") == SQLITE_OK;
  if (written && s.pendingDeleteAll) written = Exec("DELETE FROM settings") == SQLITE_OK;
  for (auto it = s.pending.begin(); written && it != s.pending.end(); ++it) written = Write(it->first, it->second);
  if (written && Exec("COMMIT") == SQLITE_OK) {
    Log::Info(Str("settings store ", s.path, ": the changes held in memory are written"));
    s.pending.clear();
    s.pendingDeleteAll = false;
  } else {
    Exec("ROLLBACK");
  }
}

/// Opens the file at the store's path; only a damaged one is moved aside for a fresh start.
void OpenAtPath() {
  auto& s = S();
  const Opening opening = TryOpen();
  if (opening == Opening::Unavailable)
    Log::Error(Str("settings store ", s.path, " is kept as it is; settings live in memory until it opens"));
  if (opening != Opening::Damaged) return WritePending();
  const std::string aside = Storage::KeepAside(s.path);
  for (const char* companion : {"-wal", "-shm"})
    if (Storage::Occupied(s.path + companion)) Storage::KeepAside(s.path + companion);
  Log::Error(Str("settings store ", s.path, " was damaged; ", Storage::AsideNote(aside), "; starting fresh"));
  if (TryOpen() == Opening::Opened) WritePending();
  else Log::Error(Str("settings store ", s.path, " cannot be opened; settings live in memory for this run"));
}

/// The file, opening "settings.db" in the data folder on first use. A store that could not open
/// is tried again only at Checkpoint and Close, never in the middle of play.
bool EnsureOpen() {
  if (!Engine::Current()) {
    Log::Error("settings store used with no engine running; nothing read or kept");
    return false;
  }
  if (!S().db && S().path.empty()) SettingsStore::Open(Storage::PathFor("settings.db"));
  return S().db != nullptr;
}

std::optional<Value> Read(const std::string& key) {
  auto& s = S();
  auto held = s.pending.find(key);
  if (held != s.pending.end()) return held->second;
  if (s.pendingDeleteAll || !EnsureOpen()) return std::nullopt;
  sqlite3_stmt* st = s.get;
  sqlite3_reset(st);
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_ROW) {
    sqlite3_reset(st);
    return std::nullopt;
  }
  Value v{sqlite3_column_int(st, 0), sqlite3_column_int64(st, 1), ""};
  if (const unsigned char* t = sqlite3_column_text(st, 2)) v.text = reinterpret_cast<const char*>(t);
  sqlite3_reset(st);
  return v;
}

/// Writes a change now when the file takes it, otherwise holds it in memory.
void Change(const std::string& key, std::optional<Value> value) {
  auto& s = S();
  ++s.changes;
  if (EnsureOpen() && s.pending.empty() && !s.pendingDeleteAll && Write(key, value)) return;
  s.pending[key] = std::move(value);
}
}  // namespace

void SettingsStore::Open(const std::string& path) {
  Close();
  ++S().changes;
  S().path = path;
  OpenAtPath();
}

void SettingsStore::Close() {
  auto& s = S();
  if (!s.db && !s.path.empty() && (!s.pending.empty() || s.pendingDeleteAll)) TryOpen();
  WritePending();
  if (!s.pending.empty() || s.pendingDeleteAll)
    Log::Error(Str("settings store ", s.path, ": changes held in memory are lost"));
  // Folding the log in and truncating it lets the close remove the -wal and -shm files.
  if (s.db) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  Finalize();
  s.path.clear();
  s.pending.clear();
  s.pendingDeleteAll = false;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
  auto v = Read(key);
  return v && v->kind == 0 ? static_cast<int>(v->number) : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) { Change(key, Value{0, value, ""}); }

bool SettingsStore::SetIntDurably(const std::string& key, int value) {
  auto& s = S();
  if (!EnsureOpen()) return false;
  WritePending();  // what was held before must not land after this
  if (!s.pending.empty() || s.pendingDeleteAll) return false;
  // The log is synced at this one commit only: the everyday writes stay cheap.
  if (Exec("PRAGMA synchronous=FULL") != SQLITE_OK) return false;
  const bool written = Write(key, Value{0, value, ""});
  Exec("PRAGMA synchronous=NORMAL");
  s.changes += written;
  return written;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
  auto v = Read(key);
  return v && v->kind == 1 ? v->text : defaultValue;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) { Change(key, Value{1, 0, value}); }

bool SettingsStore::HasKey(const std::string& key) { return Read(key).has_value(); }

void SettingsStore::DeleteKey(const std::string& key) { Change(key, std::nullopt); }

unsigned long long SettingsStore::Changes() { return S().changes; }

void SettingsStore::DeleteAll() {
  auto& s = S();
  ++s.changes;
  s.pending.clear();
  s.pendingDeleteAll = !(EnsureOpen() && Exec("DELETE FROM settings") == SQLITE_OK);
}

void SettingsStore::Checkpoint() {
  auto& s = S();
  if (!s.db && !s.path.empty()) {
    OpenAtPath();
    ++s.changes;  // what the file held comes into view
  } else {
    WritePending();
  }
  if (s.db) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace kf
