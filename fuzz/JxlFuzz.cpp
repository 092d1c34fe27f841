// The JPEG XL plug-in's decoder on arbitrary bytes: detection, header and full
// decode, both upright and as stored.
#include <cstddef>
#include <cstdint>

#include "spi/ifjxl/JxlDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  spi::IsJxl(file);
  const bool upright = size > 0 && (data[size - 1] & 1);
  spi::PictureHeader header;
  const bool hasHeader = spi::JxlHeader(file, upright, header) == spi::kSpiOk;
  spi::Dib dib;
  if (spi::DecodeJxl(file, upright, {}, dib) == spi::kSpiOk) {
    // A decoded picture has the sides its header announced, and every row.
    if (!hasHeader || dib.width != header.width || dib.height != header.height ||
        dib.bits.size() != dib.Stride() * dib.height) {
      __builtin_trap();
    }
  }
  return 0;
}
