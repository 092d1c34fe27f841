#pragma once
// libtiff reading a file held in memory, its messages kept rather than printed.
#include <tiffio.h>

#include <cstdint>
#include <span>
#include <string>

namespace spi {

// Owns a TIFF handle over bytes that outlive it. libtiff's warnings are
// dropped and its last error is kept for the tests to look at; nothing
// reaches stderr, which a Windows host may not even have.
class TiffFile {
 public:
  explicit TiffFile(std::span<const uint8_t> file);
  ~TiffFile();
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* Get() const { return tiff_; }  // null: not a TIFF libtiff can open
  const std::string& LastError() const { return lastError_; }

 private:
  static int OnError(TIFF*, void* user, const char* module, const char* format, va_list args);
  static int OnWarning(TIFF*, void* user, const char* module, const char* format, va_list args);

  std::span<const uint8_t> file_;
  uint64_t position_ = 0;
  std::string lastError_;
  TIFF* tiff_ = nullptr;

  friend struct TiffIo;
};

}  // namespace spi
