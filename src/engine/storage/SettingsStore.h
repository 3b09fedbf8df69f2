#pragma once
// The persistent key-value settings store (SQLite in WAL mode): integers and texts by key.
// A key holds one kind of value; reading it as the other kind gives the default. Each engine has
// its own connection, closed when the engine ends; these use the current engine's.
#include <string>

namespace kf {

class SettingsStore {
 public:
  /// Opens (or creates) the store at `path`; a damaged database (corrupt, not a database, failing
  /// its check) is moved aside and a fresh one started, with a log line. A file that cannot be
  /// opened for any other reason (a full disk, a lock held by another process) is kept as it is:
  /// the game runs on with the changes held in memory, and the file is tried again at every
  /// Checkpoint. Opens "settings.db" in the data folder on first use otherwise.
  static void Open(const std::string& path);
  /// Writes what is held in memory if it can, folds the write-ahead log in (its -wal and -shm
  /// files go) and closes the file.
  static void Close();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  /// Writes an integer and has it on the disk, past a power cut, before returning (a purchase's
  /// proof of ownership, written before the payment is saved). Returns false, and changes nothing
  /// (not even in memory), when the file cannot take it now.
  static bool SetIntDurably(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  /// Counts the changes made through this store (writes, deletes, a store opened): a reader that
  /// saw the same count has nothing new to read.
  static unsigned long long Changes();
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Folds the write-ahead log into the database, and opens a store that could not open before
  /// (done at scene loads, never mid-play).
  static void Checkpoint();
};

}  // namespace kf
