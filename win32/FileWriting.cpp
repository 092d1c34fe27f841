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

}  // namespace

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  ScratchFile scratch(CreateScratchBeside(path));
  WriteAll(scratch.Path(), path, bytes);
  if (!::MoveFileExA(scratch.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError(path);
  }
  scratch.Keep();
}

}  // namespace win32
