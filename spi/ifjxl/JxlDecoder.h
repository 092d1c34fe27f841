#pragma once
// JPEG XL pictures through libjxl. Free of Win32: file bytes in, a 24-bit DIB out.
#include <cstdint>
#include <span>

#include "spi/common/Dib.h"
#include "spi/common/PictureHeader.h"
#include "spi/common/Progress.h"
#include "spi/common/SpiResult.h"

namespace spi {

// True for a bare JPEG XL codestream and for the boxed container.
bool IsJxl(std::span<const uint8_t> head);

// Sides as decoded and depth: bits per channel times channels. `upright`:
// the sides after the file's orientation; otherwise as stored.
SpiResult JxlHeader(std::span<const uint8_t> file, bool upright, PictureHeader& header);
// Decodes the picture, or an animation's first frame, alpha composited over
// the background; `upright`: turned and mirrored as its orientation says,
// otherwise as stored. `threads` above 1 decodes on that many threads, all
// joined before it returns.
SpiResult DecodeJxl(std::span<const uint8_t> file, bool upright, const Progress& progress, Dib& dib,
                    int threads = 1);

}  // namespace spi
