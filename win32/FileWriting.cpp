#include "win32/FileWriting.h"

#include <windows.h>

#include "win32/Handles.h"
#include "win32/ScratchFile.h"
#include "win32/Win32Error.h"

namespace win32 {

namespace {

void WriteAll(const std::string& scratch, const std::string& path, std::span<const uint8_t> bytes) {
  File file(::CreateFileA(scratch.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
  if (!file) ThrowLastError(path);
  // WriteFile takes at most 4 GB at a time; pictures stay far below that, but
  // a short write is still an error, never a success.
  DWORD written = 0;
  if (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    ThrowLastError(path);
  }
  if (written != bytes.size()) throw Win32Error(ERROR_HANDLE_DISK_FULL, path);
  if (!::FlushFileBuffers(file.Get())) ThrowLastError(path);
}

// The system refuses to replace a read-only file, and so does this, before
// anything is written: the rename below would replace it under Wine.
void RefuseReadOnly(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    throw Win32Error(ERROR_ACCESS_DENIED, path);
  }
}

}  // namespace

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  RefuseReadOnly(path);
  ScratchFile scratch(CreateScratchBeside(path));
  WriteAll(scratch.Path(), path, bytes);
  if (!::MoveFileExA(scratch.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError(path);
  }
  scratch.Keep();
}

}  // namespace win32
