/*
 * Makes uniquely named empty files beside a path and deletes them again unless they were kept.
 */
#include "win32/ScratchFile.h"

#include <windows.h>

#include "core/SjisText.h"
#include "win32/Win32Error.h"

namespace win32 {

ScratchFile::~ScratchFile() {
  if (!kept_) ::DeleteFileA(path_.c_str());
}

std::string CreateScratchBeside(const std::string& path) {
  std::string folder = sjis::DirectoryOf(path);
  if (folder.empty()) folder.push_back('.');  // the current folder
  char scratch[MAX_PATH] = {};
  // With a unique number of 0, GetTempFileNameA creates the file itself, which reserves the name.
  if (!::GetTempFileNameA(folder.c_str(), "pxl", 0, scratch)) ThrowLastError(path);
  return scratch;
}

}  // namespace win32
