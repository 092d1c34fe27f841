/*
 * Reads grey and RGB TIFF pages of unsigned 1-to-16-bit samples row by row and writes them as
 * 8-bit B-G-R over kBackground. ReadLayout both tests whether a page qualifies and collects its
 * sides, depth, photometric and alpha kind. IsAnyDepthGreyOrRgb keeps only the test, while
 * ReadAnyDepth uses the values too. ReadAnyDepth unpacks each scanline with SampleAt, composites
 * and scales each channel with one rounding, and writes it along the path PlaceRow gives for the
 * turn.
 */
#include "spi/ifpxtiff/TiffAnyDepth.h"

#include <vector>

#include "core/Orientation.h"

namespace spi {

namespace {

struct Layout {
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samples = 0, photometric = 0;
  bool alpha = false, premultiplied = false;
};

// Width, height and photometric must be present, while the rest take libtiff's defaults. A page
// passes only if it is grey or RGB, has enough samples for its colours, uses 1 to 16 unsigned
// bits, and stores interleaved strips.
bool ReadLayout(TIFF* tiff, Layout& layout) {
  uint16_t format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG, extraCount = 0;
  uint16_t* extra = nullptr;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) ||
      !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric)) {
    return false;
  }
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  const uint16_t colours = layout.photometric == PHOTOMETRIC_RGB ? 3 : 1;
  const bool grey = layout.photometric == PHOTOMETRIC_MINISBLACK || layout.photometric == PHOTOMETRIC_MINISWHITE;
  if ((!grey && layout.photometric != PHOTOMETRIC_RGB) || layout.samples < colours || layout.bits < 1 ||
      layout.bits > 16 || format != SAMPLEFORMAT_UINT || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tiff)) {
    return false;
  }
  // Alpha is set only when the first extra sample is associated (premultiplied) or unassociated
  // alpha. Any other extra sample is skipped over.
  if (layout.samples > colours && extraCount > 0 && extra) {
    layout.alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
    layout.premultiplied = extra[0] == EXTRASAMPLE_ASSOCALPHA;
  }
  return true;
}

// Sample `index` of a row of `bits`-bit samples packed from the most
// significant bit on (libtiff has already put the bytes in that fill order).
uint32_t SampleAt(const uint8_t* row, uint64_t index, unsigned bits) {
  // For 12-bit samples, index 1 starts at bit 12. The loop takes the low four bits of byte 1, then
  // all eight of byte 2.
  uint64_t bit = index * bits;
  uint32_t value = 0;
  for (unsigned left = bits; left > 0;) {
    const unsigned inByte = 8 - unsigned(bit % 8), take = left < inByte ? left : inByte;
    const unsigned byte = row[bit / 8];
    value = value << take | ((byte >> (inByte - take)) & ((1u << take) - 1));
    left -= take;
    bit += take;
  }
  return value;
}

}  // namespace

bool IsAnyDepthGreyOrRgb(TIFF* tiff) {
  Layout layout;
  return ReadLayout(tiff, layout);
}

SpiResult ReadAnyDepth(TIFF* tiff, int turn, const Progress& progress, Dib& dib) {
  Layout layout;
  if (!ReadLayout(tiff, layout)) return kSpiUnknownFormat;
  const tmsize_t rowBytes = TIFFScanlineSize(tiff);
  // The row must hold every sample. Width 100 RGB at 12 bits needs 3600 bits, so a row under 450
  // bytes is refused before SampleAt reads it.
  if (rowBytes <= 0 || uint64_t(rowBytes) * 8 < uint64_t(layout.width) * layout.samples * layout.bits) {
    return kSpiBrokenData;
  }
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  // Full scale, for example 4095 at 12 bits.
  const uint64_t maximum = (uint64_t{1} << layout.bits) - 1;
  const bool rgb = layout.photometric == PHOTOMETRIC_RGB, whiteIsZero = layout.photometric == PHOTOMETRIC_MINISWHITE;
  // A channel over the white background, scaled to 8 bits with one rounding
  // at the end: in units of maximum², the channel's share plus the
  // background's uncovered part (a premultiplied channel holds its share).
  const auto shown = [&](uint64_t channel, uint64_t alpha) {
    const uint64_t covered = layout.premultiplied ? channel * maximum : channel * alpha;
    const uint64_t units = covered + uint64_t{kBackground} * maximum / 255 * (maximum - alpha);
    // Adding half the divisor rounds to nearest. At 1 bit, an opaque channel of 1 gives (255 + 0)
    // / 1 = 255.
    const uint64_t value = (units * 255 + maximum * maximum / 2) / (maximum * maximum);
    return uint8_t(value > 255 ? 255 : value);
  };
  const ptrdiff_t stride = static_cast<ptrdiff_t>(dib.Stride());
  for (uint32_t y = 0; y < layout.height; ++y) {
    if (!GoOn(progress, int32_t(y), int32_t(layout.height))) return kSpiCancelled;
    if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) return kSpiBrokenData;
    const orientation::RowPlacement place =
        orientation::PlaceRow(turn, int32_t(layout.width), int32_t(layout.height), int32_t(y));
    uint8_t* out = dib.Row(place.y) + place.x * 3;
    const ptrdiff_t step = place.stepX * 3 - place.stepY * stride;
    for (uint32_t x = 0; x < layout.width; ++x, out += step) {
      const uint64_t first = uint64_t(x) * layout.samples;
      // Without alpha, maximum makes every pixel opaque. Alpha is the sample right after the
      // colours: index 3 for RGB, 1 for grey.
      const uint64_t alpha = layout.alpha ? SampleAt(row.data(), first + (rgb ? 3 : 1), layout.bits) : maximum;
      for (int c = 0; c < 3; ++c) {
        // Grey reads sample 0 for all three channels.
        uint64_t channel = SampleAt(row.data(), first + (rgb ? c : 0), layout.bits);
        if (whiteIsZero) channel = maximum - channel;
        out[2 - c] = shown(channel, alpha);  // B-G-R
      }
    }
  }
  // The last report covers the whole height, so a host cancelling at the end still gets
  // kSpiCancelled.
  return GoOn(progress, int32_t(layout.height), int32_t(layout.height)) ? kSpiOk : kSpiCancelled;
}

}  // namespace spi
