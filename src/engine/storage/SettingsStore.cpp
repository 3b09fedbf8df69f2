#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <optional>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/Storage.h"

namespace kf {
namespace {
/// One engine's connection; closed with the engine.
struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* putInt = nullptr;
  sqlite3_stmt* putText = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::string path;

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() { Close(); }
  void Close() {
    for (sqlite3_stmt** st : {&get, &putInt, &putText, &remove}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }
};
Store& S() { return Engine::CurrentService<Store>(); }

void Finalize() { S().Close(); }

bool Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(S().db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log::Error(Str("settings store: ", message ? message : "unknown error"));
  sqlite3_free(message);
  return false;
}

bool TryOpen(const std::string& path) {
  auto& s = S();
  if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Finalize();
    return false;
  }
  sqlite3_busy_timeout(s.db, 2000);
  // quick_check reads every page: a damaged file fails here rather than in the middle of play.
  sqlite3_stmt* check = nullptr;
  bool healthy = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy || !Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") ||
      !Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
            "int_value INTEGER, text_value TEXT)")) {
    Finalize();
    return false;
  }
  bool prepared =
      sqlite3_prepare_v2(s.db, "SELECT kind, int_value, text_value FROM settings WHERE key = ?1", -1, &s.get,
                         nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO settings (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)",
                         -1, &s.putInt, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO settings (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2)",
                         -1, &s.putText, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(s.db, "DELETE FROM settings WHERE key = ?1", -1, &s.remove, nullptr) == SQLITE_OK;
  if (!prepared) Finalize();
  return prepared;
}

bool EnsureOpen() {
  if (!Engine::Current()) {
    Log::Error("settings store used with no engine running; nothing read or kept");
    return false;
  }
  if (!S().db) SettingsStore::Open(Storage::PathFor("settings.db"));
  return S().db != nullptr;
}

struct Value {
  int kind;
  long long number;
  std::string text;
};

std::optional<Value> Read(const std::string& key) {
  if (!EnsureOpen()) return std::nullopt;
  sqlite3_stmt* st = S().get;
  sqlite3_reset(st);
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_ROW) return std::nullopt;
  Value v{sqlite3_column_int(st, 0), sqlite3_column_int64(st, 1), ""};
  if (const unsigned char* t = sqlite3_column_text(st, 2)) v.text = reinterpret_cast<const char*>(t);
  sqlite3_reset(st);
  return v;
}

void Run(sqlite3_stmt* st, const std::string& key) {
  if (sqlite3_step(st) != SQLITE_DONE) Log::Error(Str("settings store: cannot write '", key, "': ", sqlite3_errmsg(S().db)));
  sqlite3_reset(st);
}
}  // namespace

void SettingsStore::Open(const std::string& path) {
  Finalize();
  S().path = path;
  if (TryOpen(path)) return;
  std::string aside = Storage::KeepAside(path);
  Storage::KeepAside(path + "-wal");
  Log::Error(Str("settings store ", path, " was damaged; kept aside as ", aside, " and started fresh"));
  if (!TryOpen(path)) Log::Error(Str("settings store ", path, " cannot be opened; settings will not be kept"));
}

void SettingsStore::Close() { Finalize(); }

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
  auto v = Read(key);
  return v && v->kind == 0 ? static_cast<int>(v->number) : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  if (!EnsureOpen()) return;
  sqlite3_stmt* st = S().putInt;
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, value);
  Run(st, key);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
  auto v = Read(key);
  return v && v->kind == 1 ? v->text : defaultValue;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  if (!EnsureOpen()) return;
  sqlite3_stmt* st = S().putText;
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  Run(st, key);
}

bool SettingsStore::HasKey(const std::string& key) { return Read(key).has_value(); }

void SettingsStore::DeleteKey(const std::string& key) {
  if (!EnsureOpen()) return;
  sqlite3_bind_text(S().remove, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  Run(S().remove, key);
}

void SettingsStore::DeleteAll() {
  if (EnsureOpen()) Exec("DELETE FROM settings");
}

void SettingsStore::Checkpoint() {
  if (S().db) sqlite3_wal_checkpoint_v2(S().db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace kf
