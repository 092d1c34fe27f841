#include "core/SortingFolders.h"

#include "core/SjisText.h"

namespace sorting {

namespace {

// '/' (0x2F) is below every trail byte (0x40 and up), so it is always a
// character of its own.
std::string WithBackslashes(std::string_view value) {
  std::string path(value);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

bool HasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':' && !sjis::IsLeadByte(path[0]); }

bool IsUnc(std::string_view path) { return path.substr(0, 2) == "\\\\"; }

// "C:" of "C:\pics", "\\server\share" of "\\server\share\pics"; empty when
// the path has neither.
std::string RootOf(std::string_view path) {
  if (HasDrive(path)) return std::string(path.substr(0, 2));
  if (!IsUnc(path)) return {};
  int separators = 0;
  for (size_t i = 2; i < path.size(); ++i) {
    if (sjis::IsLeadByte(static_cast<unsigned char>(path[i]))) {
      ++i;
    } else if (path[i] == '\\' && ++separators == 2) {
      return std::string(path.substr(0, i));
    }
  }
  return std::string(path);
}

// Drops real trailing backslashes (not the trail byte of a double-byte
// character), keeping the one of a drive's root.
std::string WithoutTrailingBackslashes(std::string path) {
  while (!path.empty() && sjis::LastDelimiter(path, "\\") == path.size() - 1) {
    if (path.size() == 3 && HasDrive(path)) break;
    path.pop_back();
  }
  return path;
}

}  // namespace

std::string ConfiguredFolder(std::string_view appDir, std::string_view value) {
  const std::string path = WithBackslashes(value);
  if (path.empty()) return {};
  if (HasDrive(path) || IsUnc(path)) return WithoutTrailingBackslashes(path);
  if (path[0] == '\\') return WithoutTrailingBackslashes(RootOf(appDir) + path);
  return WithoutTrailingBackslashes(PathIn(appDir, path));
}

std::string PathIn(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || sjis::LastDelimiter(path, "\\") != path.size() - 1) path += '\\';
  return path + std::string(name);
}

std::string MenuCaption(int digit, std::string_view configuredFolder) {
  std::string caption = "ﾌｫﾙﾀﾞ" + std::to_string(digit);
  if (configuredFolder.empty()) return caption;
  std::string name = sjis::FileNamePart(configuredFolder);
  if (name.empty()) name = configuredFolder;
  caption += ": ";
  // '&' (0x26) is never the trail byte of a double-byte character either.
  for (char c : name) {
    if (c == '&') caption += '&';
    caption += c;
  }
  return caption;
}

}  // namespace sorting
