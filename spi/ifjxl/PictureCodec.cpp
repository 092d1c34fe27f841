// What ifjxl.spi tells its host and how it reads: JPEG XL.
#include "spi/common/PictureCodec.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "spi/ifjxl/JxlDecoder.h"

namespace spi {

namespace {

constexpr std::array<const char*, 4> kInfoTexts = {
    "00IN",
    "ifjxl: JPEG XL (libjxl)",
    "*.jxl", "JPEG XL",
};

// A large picture is decoded on up to four threads, all joined before the
// call returns: hosts call plug-ins from their window's thread and wait.
SpiResult Decode(std::span<const uint8_t> file, const Progress& progress, Dib& dib) {
  SYSTEM_INFO system{};
  ::GetSystemInfo(&system);
  const int threads = std::clamp(static_cast<int>(system.dwNumberOfProcessors), 1, 4);
  return DecodeJxl(file, progress, dib, threads);
}

}  // namespace

const PictureCodec kPictureCodec{kInfoTexts, IsJxl, JxlHeader, Decode};

}  // namespace spi
