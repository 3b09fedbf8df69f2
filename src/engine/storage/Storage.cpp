#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include <SDL.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace kf {
namespace {
constexpr const char* kLockFileName = "kitefield.lock";
constexpr const char* kTemporaryMark = ".tmp-";

/// One engine's data folder ("" until it is set or first asked for).
struct DataFolder {
  std::string dir;
};
std::string& Dir() { return Engine::CurrentService<DataFolder>().dir; }

/// The data folder's lock, held from the claim to the end of the process.
struct FolderLock {
  std::string dir;
  int fd = -1;
};
FolderLock& HeldLock() {
  static FolderLock lock;
  return lock;
}

std::string PlatformDataDir() {
  std::string dir = ".";
  if (char* pref = SDL_GetPrefPath("kitefield", "kitefield")) {
    dir.assign(pref);
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  }
  return dir;
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

/// Creates a temporary file next to `path` under a name no other writer uses ("NAME.tmp-PID-N"):
/// two writers never truncate each other's half-written file.
int CreateTemporary(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = Str(path, kTemporaryMark, ::getpid(), "-", counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;  // EEXIST: a dead process of the same id left it
  }
  return -1;
}

/// Flushes a folder's entries, so a rename in it survives a power cut as well as a crash.
bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  int syncErrno = errno;
  ::close(fd);
  errno = syncErrno;
  return ok;
}

bool IsLeftoverTemporary(const std::string& name) {
  size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return false;
  std::string rest = name.substr(mark + std::strlen(kTemporaryMark));
  size_t dash = rest.find('-');
  auto digits = [](const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; };
  return dash != std::string::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

/// Temporary files of writes that a kill or a power cut interrupted; only this process writes in
/// the folder once it holds the lock, so none of them is still being written.
void RemoveLeftoverTemporaries(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && IsLeftoverTemporary(entry.path().filename().string()))
      std::filesystem::remove(entry.path(), ec);
  }
}

std::string AsideName(const std::string& path) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string aside = Str(path, ".damaged-", stamp);
  for (int n = 1; Storage::Occupied(aside); ++n) aside = Str(path, ".damaged-", stamp, "-", n);
  return aside;
}

/// Holds the lock file of `folder`. False only when another process holds it; a folder where no
/// lock can be taken (read-only, a file system without locks) is used with a warning.
bool LockFolder(const std::string& folder) {
  FolderLock& held = HeldLock();
  if (held.fd >= 0 && held.dir == folder) return true;
  const std::string lockPath = (std::filesystem::path(folder) / kLockFileName).string();
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warning(Str("cannot lock the data folder ", folder, ": ", std::strerror(errno),
                     "; a second game on it could overwrite its files"));
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lockErrno = errno;
    ::close(fd);
    if (lockErrno == EWOULDBLOCK) return false;
    Log::Warning(Str("cannot lock the data folder ", folder, ": ", std::strerror(lockErrno),
                     "; a second game on it could overwrite its files"));
    return true;
  }
  if (held.fd >= 0) ::close(held.fd);
  held = FolderLock{folder, fd};
  RemoveLeftoverTemporaries(folder);
  return true;
}
}  // namespace

const std::string& Storage::DataDir() {
  if (Dir().empty()) Dir() = PlatformDataDir();
  return Dir();
}

void Storage::SetDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::Error(Str("cannot create data folder ", dir, ": ", ec.message()));
  Dir() = dir;
}

bool Storage::ClaimDataDir(const std::string& dir, std::string& error) {
  // The claim comes before any engine exists (the game refuses to start on a folder in use), so
  // it reads the platform's folder itself and leaves setting an engine's folder to the engine.
  const std::string folder = dir.empty() ? PlatformDataDir() : dir;
  std::error_code ec;
  const auto type = std::filesystem::status(folder, ec).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::directory &&
      type != std::filesystem::file_type::none) {
    error = Str("the data folder ", folder, " is a file, not a folder");
    return false;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = Str("the data folder ", folder, " cannot be created: ", ec.message());
    return false;
  }
  if (!LockFolder(folder)) {
    error = Str("the data folder ", folder, " is in use by another running kitefield");
    return false;
  }
  if (Engine::Current()) SetDataDir(folder);
  return true;
}

std::string Storage::PathFor(const std::string& fileName) {
  return (std::filesystem::path(DataDir()) / fileName).string();
}

bool Storage::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Storage::Occupied(const std::string& path) {
  std::error_code ec;
  const auto type = std::filesystem::symlink_status(path, ec).type();
  return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
}

bool Storage::ReadText(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      if (n < 0) return false;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  out = std::move(text);
  return true;
}

bool Storage::WriteTextAtomic(const std::string& path, const std::string& text) {
  std::string temp;
  int fd = CreateTemporary(path, temp);
  if (fd < 0) {
    Log::Error(Str("cannot write ", path, ": ", std::strerror(errno)));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int writeErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    Log::Error(Str("cannot write ", path, ": ", std::strerror(writeErrno)));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error(Str("cannot replace ", path, ": ", std::strerror(errno)));
    ::unlink(temp.c_str());
    return false;
  }
  // The new content is in place; only its durability across a power cut is in doubt.
  if (!SyncFolder(FolderOf(path)))
    Log::Warning(Str("wrote ", path, " but cannot flush its folder: ", std::strerror(errno)));
  return true;
}

std::string Storage::KeepAside(const std::string& path) {
  const std::string aside = AsideName(path);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    Log::Error(Str("cannot keep ", path, " aside: ", std::strerror(errno)));
    return "";
  }
  return aside;
}

std::string Storage::KeepCopyAside(const std::string& path, const std::string& text) {
  const std::string aside = AsideName(path);
  return WriteTextAtomic(aside, text) ? aside : "";
}

std::string Storage::AsideNote(const std::string& aside) {
  return aside.empty() ? "it could not be kept aside" : Str("kept aside as ", aside);
}

}  // namespace kf
