/*
 * Reads and writes single keys of one settings file through the Windows ANSI profile functions.
 * Integers and booleans travel as text through ReadString and WriteString, converted by the
 * profile helpers, and only the writes report failure.
 */
#include "app/ProfileFile.h"

#include <windows.h>

#include "core/ProfileValue.h"
#include "win32/Win32Error.h"

namespace {
constexpr DWORD kValueBuffer = 2048;  // 2047 characters and the terminating NUL
}

std::string ProfileFile::ReadString(const char* section, const char* key,
                                    const std::string& defaultValue) const {
  char buffer[kValueBuffer] = {};
  const DWORD length = ::GetPrivateProfileStringA(section, key, defaultValue.c_str(), buffer,
                                                  kValueBuffer, path_.c_str());
  // The call returns the count of characters copied without the NUL, so a longer value comes back
  // cut to 2047.
  return std::string(buffer, length);
}

int32_t ProfileFile::ReadInteger(const char* section, const char* key, int32_t defaultValue) const {
  // The empty default makes a missing key arrive as empty text, leaving the use of defaultValue to
  // profile::ReadInt.
  return profile::ReadInt(ReadString(section, key, ""), defaultValue);
}

bool ProfileFile::ReadBool(const char* section, const char* key, bool defaultValue) const {
  return profile::ReadBool(ReadString(section, key, ""), defaultValue);
}

void ProfileFile::WriteString(const char* section, const char* key, const std::string& value) const {
  if (!::WritePrivateProfileStringA(section, key, value.c_str(), path_.c_str())) {
    win32::ThrowLastError(path_);
  }
}

void ProfileFile::WriteInteger(const char* section, const char* key, int32_t value) const {
  WriteString(section, key, profile::FormatInt(value));
}

void ProfileFile::WriteBool(const char* section, const char* key, bool value) const {
  WriteString(section, key, profile::FormatBool(value));
}
