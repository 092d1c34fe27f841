/*
 * Opens files for reading and loads each whole file into a zero-padded buffer. Both public readers
 * pass their handle to ReadAll, which sizes and fills the buffer; the two differ only in the
 * sharing they allow others while the file is open.
 */
#include "plugins/WholeFile.h"

#include <algorithm>

#include "win32/Win32Error.h"

win32::File OpenForReading(const std::string& path) {
  return win32::File(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

namespace {

FileBytes ReadAll(const win32::File& file, const std::string& path, size_t minimum) {
  // An invalid handle from either opener is reported here as the last Win32 error, with the path.
  if (!file) win32::ThrowLastError(path);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) win32::ThrowLastError(path);
  // Plug-ins take the length as a 32-bit signed number.
  if (size.QuadPart > INT32_MAX) throw win32::Win32Error(ERROR_FILE_TOO_LARGE, path);
  const auto length = static_cast<DWORD>(size.QuadPart);
  // The buffer is the largest of length, minimum and one: a 100-byte file read with minimum 2048
  // gets 2048 bytes, zero past byte 100.
  FileBytes bytes{std::vector<char>(std::max<size_t>({length, minimum, 1})), static_cast<int32_t>(length)};
  DWORD read = 0;
  if (!::ReadFile(file.Get(), bytes.buffer.data(), length, &read, nullptr)) win32::ThrowLastError(path);
  if (read != length) throw win32::Win32Error(ERROR_HANDLE_EOF, path);
  return bytes;
}

}  // namespace

FileBytes ReadWholeFile(const std::string& path, size_t minimum) {
  return ReadAll(OpenForReading(path), path, minimum);
}

FileBytes ReadWholeFileLeavingItFree(const std::string& path) {
  const win32::File file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return ReadAll(file, path, 0);
}
