#include "host/dos_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace host {
namespace {

// Finds an entry of `directory` whose name equals `component` ignoring case;
// an exact match wins over a case-insensitive one.
std::string MatchComponent(const std::string& directory, const std::string& component) {
  struct stat exact {};
  const std::string exact_path = directory.empty() ? component : directory + "/" + component;
  if (::lstat(exact_path.c_str(), &exact) == 0) return component;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return component;
  std::string found = component;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, component.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

void UpperCaseDosName(std::string& name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string MapDosName(std::string_view dos_name, const std::string& base_directory) {
  std::string name(dos_name);
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  UpperCaseDosName(name);

  std::vector<std::string> components;
  std::string current;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) components.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) components.push_back(current);

  std::string path = base_directory;
  for (const std::string& component : components) {
    std::string matched = (component == "." || component == "..")
                              ? component
                              : MatchComponent(path, component);
    path = path.empty() ? matched : path + "/" + matched;
  }
  return path;
}

}  // namespace host
