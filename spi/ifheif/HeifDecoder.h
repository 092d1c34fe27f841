#pragma once
// HEIF pictures through libheif: HEIC (HEVC, by libde265) and AVIF (AV1, by
// dav1d). Free of Win32: file bytes in, a 24-bit DIB out.
#include <cstdint>
#include <span>

#include "spi/common/Dib.h"
#include "spi/common/PictureHeader.h"
#include "spi/common/Progress.h"
#include "spi/common/SpiResult.h"

namespace spi {

// Sides above this are refused by libheif itself while it reads the file's
// boxes, before any plane is allocated; our pixel limit still applies below it.
constexpr int kHeifMaxSide = 16384;

// True when the file's first bytes are an ISO box file whose brands name HEIF
// or AVIF pictures or sequences: whether it holds a picture libheif can decode
// is known only when it is read.
bool IsHeif(std::span<const uint8_t> head);

// The primary picture's sides as decoded and its depth: bits per channel
// times channels. `upright`: the sides after rotation and clean aperture;
// otherwise the coded sides.
SpiResult HeifHeader(std::span<const uint8_t> file, bool upright, PictureHeader& header);
// Decodes the primary picture, alpha composited over the background.
// `upright`: its rotation, mirroring and clean aperture applied; otherwise
// the whole coded picture as stored, the crop left out too.
SpiResult DecodeHeif(std::span<const uint8_t> file, bool upright, const Progress& progress, Dib& dib);

}  // namespace spi
