#include "spi/ifpxtiff/TiffFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "spi/common/Dib.h"

namespace spi {

namespace {

// No single block libtiff allocates may exceed what our largest picture needs
// as 32-bit pixels: a damaged header cannot make it reserve gigabytes.
constexpr tmsize_t kMaxAllocation = static_cast<tmsize_t>(kMaxPixels * 4);

// libtiff's process-wide handlers print to stderr; the per-file ones below
// answer first, and these stay off for anything said before a file exists.
void SilenceGlobalHandlers() {
  static const bool silenced = [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)silenced;
}

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}  // namespace

// The client procedures libtiff reads the bytes through.
struct TiffIo {
  static TiffFile& Of(thandle_t handle) { return *static_cast<TiffFile*>(handle); }
  static tmsize_t Read(thandle_t handle, void* out, tmsize_t size) {
    TiffFile& file = Of(handle);
    if (size < 0) return -1;
    const uint64_t left = file.file_.size() - file.position_;
    const uint64_t count = static_cast<uint64_t>(size) < left ? static_cast<uint64_t>(size) : left;
    std::memcpy(out, file.file_.data() + file.position_, static_cast<size_t>(count));
    file.position_ += count;
    return static_cast<tmsize_t>(count);
  }
  static tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }
  static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    TiffFile& file = Of(handle);
    const uint64_t base = whence == SEEK_CUR ? file.position_ : whence == SEEK_END ? file.file_.size() : 0;
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    // Beyond the end is allowed, as with a file; reads there find nothing.
    const uint64_t target = base + offset;
    file.position_ = target < file.file_.size() ? target : file.file_.size();
    return target;
  }
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t handle) { return Of(handle).file_.size(); }
  // The bytes are already in memory: uncompressed strips are read in place.
  static int Map(thandle_t handle, void** base, toff_t* size) {
    TiffFile& file = Of(handle);
    *base = const_cast<uint8_t*>(file.file_.data());
    *size = file.file_.size();
    return 1;
  }
  static void Unmap(thandle_t, void*, toff_t) {}
};

TiffFile::TiffFile(std::span<const uint8_t> file) : file_(file) {
  SilenceGlobalHandlers();
  const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) return;
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &TiffFile::OnError, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &TiffFile::OnWarning, this);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxAllocation);
  tiff_ = TIFFClientOpenExt("memory", "r", this, &TiffIo::Read, &TiffIo::Write, &TiffIo::Seek, &TiffIo::Close,
                            &TiffIo::Size, &TiffIo::Map, &TiffIo::Unmap, options.get());
}

TiffFile::~TiffFile() {
  if (tiff_) TIFFClose(tiff_);
}

int TiffFile::OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  static_cast<TiffFile*>(user)->lastError_ = std::string(module ? module : "") + ": " + text;
  return 1;  // handled: the global handler is not called
}

int TiffFile::OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace spi
