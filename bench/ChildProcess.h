#pragma once
// Benchmarks of first-time costs, which a process pays once (shader builds, the art kit, the
// navmesh cache), run their measured work in a fresh process each time: the benchmark program
// started again as a child with --child=NAME. The child prints its figures as one line of
// "name=value" pairs and exits; the parent reads them.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace kf::bench {

using Figures = std::map<std::string, double>;
using ChildRuns = std::map<std::string, std::function<Figures()>>;

/// When the command line asks for a child run, does it, prints its figures and returns true.
inline bool RunChildIfAsked(int argc, char** argv, const ChildRuns& children) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--child=", 0) != 0) continue;
    auto it = children.find(arg.substr(8));
    if (it == children.end()) return true;
    for (const auto& [name, value] : it->second()) std::printf("%s=%.3f ", name.c_str(), value);
    std::printf("\n");
    return true;
  }
  return false;
}

/// Runs this program as the child `name`, with `environment` ("NAME=value" words, from the
/// benchmark itself) before it; its figures, or none when it failed.
inline Figures RunChild(const std::string& name, const std::string& environment) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = environment + " '" + self + "' --child=" + name + " 2>/dev/null";
  Figures figures;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return figures;
  std::string output;
  std::array<char, 1024> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  if (pclose(pipe) != 0) return {};
  std::istringstream words(output);
  std::string word;
  while (words >> word)
    if (const size_t eq = word.find('='); eq != std::string::npos)
      figures[word.substr(0, eq)] = std::atof(word.c_str() + eq + 1);
  return figures;
}

/// A fresh, empty folder for a cold shader cache; removed with the object.
class FreshFolder {
 public:
  FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kf-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~FreshFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kf::bench
