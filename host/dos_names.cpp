/*
 * Maps a DOS name to a host path. MapDosName drops a drive prefix, upper-cases the letters and
 * splits on either slash. It then walks the components from the base directory, asking
 * MatchComponent for the spelling each one has on disk. Each result becomes the folder the next
 * component is searched in. A component with no match keeps its upper-cased spelling, and later
 * components are looked up under that path.
 */
#include "host/dos_names.h"

#include <strings.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace host {
namespace {

// Finds an entry of `directory` whose name equals `component` ignoring case;
// an exact match wins over a case-insensitive one.
std::string MatchComponent(const std::string& directory, const std::string& component) {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string exact_path = directory.empty() ? component : directory + "/" + component;
  // symlink_status does not follow links, so even a dangling link counts as an exact match; a hit
  // here spares listing the folder.
  if (fs::exists(fs::symlink_status(exact_path, error))) return component;
  // A folder that cannot be listed (or stops being listable) matches nothing.
  for (fs::directory_iterator entry(directory.empty() ? "." : directory, error);
       !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // strcasecmp ignores ASCII case only; when several entries match, the first one the directory
    // iteration yields wins.
    if (::strcasecmp(name.c_str(), component.c_str()) == 0) return name;
  }
  // Nothing matched, so the upper-cased spelling is kept; that is the name a newly created file
  // gets.
  return component;
}

}  // namespace

void UpperCaseDosName(std::string& name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string MapDosName(std::string_view dos_name, const std::string& base_directory) {
  std::string name(dos_name);
  // "C:\LIB\X" and "\LIB\X" both become the components LIB and X under the base directory.
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  UpperCaseDosName(name);

  std::vector<std::string> components;
  std::string current;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      // Empty pieces from leading, doubled or trailing separators are skipped: "\A\\B\" gives A
      // and B.
      if (!current.empty()) components.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) components.push_back(current);

  std::string path = base_directory;
  for (const std::string& component : components) {
    // "." and ".." are passed on as they are and are never looked up in the folder.
    std::string matched = (component == "." || component == "..")
                              ? component
                              : MatchComponent(path, component);
    // With an empty base the first component starts a relative path: "RACOD\AMP.SCH" becomes
    // "RACOD/amp.sch" when only that lower-case file exists.
    path = path.empty() ? matched : path + "/" + matched;
  }
  return path;
}

}  // namespace host
