#include "codecs/ExifOrientation.h"

#include <cstring>

#include "core/Orientation.h"

namespace codecs {

namespace {

constexpr uint8_t kApp1 = 0xE1, kStartOfScan = 0xDA, kEndOfImage = 0xD9;
constexpr uint16_t kOrientationTag = 0x0112, kShortType = 3;

// Bounds-checked reads in the byte order of the EXIF block.
class TiffBytes {
 public:
  TiffBytes(std::span<const uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
  bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
  uint16_t U16(size_t at) const {
    return bigEndian_ ? uint16_t(bytes_[at] << 8 | bytes_[at + 1]) : uint16_t(bytes_[at + 1] << 8 | bytes_[at]);
  }
  uint32_t U32(size_t at) const {
    return bigEndian_ ? uint32_t(U16(at)) << 16 | U16(at + 2) : uint32_t(U16(at + 2)) << 16 | U16(at);
  }

 private:
  std::span<const uint8_t> bytes_;
  bool bigEndian_;
};

// The orientation in an EXIF block's TIFF structure, or 1.
int FromTiffStructure(std::span<const uint8_t> tiff) {
  if (tiff.size() < 8) return 1;
  const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
  if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I')) return 1;
  const TiffBytes bytes(tiff, bigEndian);
  if (bytes.U16(2) != 42) return 1;
  const size_t directory = bytes.U32(4);
  if (!bytes.Has(directory, 2)) return 1;
  const size_t entries = bytes.U16(directory);
  for (size_t i = 0; i < entries; ++i) {
    const size_t entry = directory + 2 + i * 12;
    if (!bytes.Has(entry, 12)) return 1;
    if (bytes.U16(entry) != kOrientationTag) continue;
    // A SHORT value sits at the start of the entry's value field.
    if (bytes.U16(entry + 2) != kShortType || bytes.U32(entry + 4) < 1) return 1;
    return orientation::Normalised(bytes.U16(entry + 8));
  }
  return 1;
}

}  // namespace

int ExifOrientation(std::span<const uint8_t> file) {
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return 1;
  size_t at = 2;
  // The segments before the picture data: marker, 16-bit length that counts
  // itself, payload. EXIF is an APP1 segment that begins "Exif\0\0".
  while (at + 4 <= file.size()) {
    if (file[at] != 0xFF) return 1;
    const uint8_t marker = file[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == kStartOfScan || marker == kEndOfImage) return 1;
    const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
    if (length < 2 || length > file.size() - at - 2) return 1;
    const std::span<const uint8_t> payload = file.subspan(at + 4, length - 2);
    if (marker == kApp1 && payload.size() >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0) {
      return FromTiffStructure(payload.subspan(6));
    }
    at += 2 + length;
  }
  return 1;
}

}  // namespace codecs
