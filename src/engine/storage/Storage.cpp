#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace kf {
namespace {
/// One engine's data folder ("" until it is set or first asked for).
struct DataFolder {
  std::string dir;
};
std::string& Dir() { return Engine::CurrentService<DataFolder>().dir; }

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
}  // namespace

const std::string& Storage::DataDir() {
  if (Dir().empty()) {
    char* pref = SDL_GetPrefPath("kitefield", "kitefield");
    if (pref) {
      Dir() = pref;
      SDL_free(pref);
      while (!Dir().empty() && Dir().back() == '/') Dir().pop_back();
    } else {
      Dir() = ".";
    }
  }
  return Dir();
}

void Storage::SetDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::Error(Str("cannot create data folder ", dir, ": ", ec.message()));
  Dir() = dir;
}

std::string Storage::PathFor(const std::string& fileName) {
  return (std::filesystem::path(DataDir()) / fileName).string();
}

bool Storage::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Storage::ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return !in.bad();
}

bool Storage::WriteTextAtomic(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
  return true;
}

std::string Storage::KeepAside(const std::string& path) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string aside = Str(path, ".damaged-", stamp);
  for (int n = 1; Exists(aside); ++n) aside = Str(path, ".damaged-", stamp, "-", n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    Log::Error(Str("cannot keep ", path, " aside: ", std::strerror(errno)));
    return "";
  }
  return aside;
}

}  // namespace kf
