// TIFF through libtiff's RGBA interface, which turns every photometric
// interpretation (grey, palette, RGB, CMYK, YCbCr, CIE Lab), bit depth and
// layout (strips or tiles, contiguous or planar) into 8-bit RGBA. It is asked
// for the rows as stored, a band at a time; the band is then placed upright
// into the DIB.
#include "spi/ifpxtiff/TiffDecoder.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/Orientation.h"
#include "spi/ifpxtiff/TiffAnyDepth.h"
#include "spi/ifpxtiff/TiffFile.h"

namespace spi {

namespace {

// Owns libtiff's RGBA reading state.
class RgbaImage {
 public:
  explicit RgbaImage(TIFF* tiff) {
    char message[1024] = {};
    ready_ = TIFFRGBAImageOK(tiff, message) && TIFFRGBAImageBegin(&image_, tiff, 1, message);
  }
  ~RgbaImage() {
    if (ready_) TIFFRGBAImageEnd(&image_);
  }
  RgbaImage(const RgbaImage&) = delete;
  RgbaImage& operator=(const RgbaImage&) = delete;

  bool Ready() const { return ready_; }
  TIFFRGBAImage& Get() { return image_; }

 private:
  TIFFRGBAImage image_{};
  bool ready_ = false;
};

struct StoredShape {
  uint32_t width = 0, height = 0;
  uint16_t bitsPerSample = 1, samplesPerPixel = 1, orientation = ORIENTATION_TOPLEFT;
};

SpiResult ReadShape(TIFF* tiff, StoredShape& shape) {
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &shape.width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &shape.height)) {
    return kSpiBrokenData;
  }
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &shape.bitsPerSample);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &shape.samplesPerPixel);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &shape.orientation);
  return FitsLimits(shape.width, shape.height) ? kSpiOk : kSpiNoMemory;
}

// Rows asked of libtiff at a time: whole strips or rows of tiles (a band that
// ends inside one would make libtiff decode it twice), at least 64 rows.
uint32_t BandRows(TIFF* tiff, uint32_t height) {
  uint32_t unit = 0;
  if (TIFFIsTiled(tiff)) {
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
  } else {
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
  }
  if (unit == 0 || unit > height) unit = height;
  const uint32_t units = (64 + unit - 1) / unit;
  return units > height / unit ? height : units * unit;
}

// Stored RGBA (alpha premultiplied, as libtiff gives it) over the white
// background: a premultiplied channel plus the background's uncovered part.
inline uint8_t OverBackground(uint32_t channel, uint32_t alpha) {
  return static_cast<uint8_t>(channel + (kBackground * (255 - alpha) + 127) / 255);
}

void PlaceBand(const std::vector<uint32_t>& band, uint32_t firstRow, uint32_t rows, int value,
               const StoredShape& shape, Dib& dib) {
  const int32_t width = static_cast<int32_t>(shape.width), height = static_cast<int32_t>(shape.height);
  for (uint32_t k = 0; k < rows; ++k) {
    const orientation::RowPlacement place = orientation::PlaceRow(value, width, height, int32_t(firstRow + k));
    // The DIB is bottom-up: a step down the picture is a step back in memory.
    const ptrdiff_t stride = static_cast<ptrdiff_t>(dib.Stride());
    uint8_t* out = dib.Row(place.y) + place.x * 3;
    const ptrdiff_t step = place.stepX * 3 - place.stepY * stride;
    const uint32_t* in = band.data() + static_cast<size_t>(k) * shape.width;
    for (uint32_t x = 0; x < shape.width; ++x, out += step) {
      const uint32_t abgr = in[x], alpha = TIFFGetA(abgr);
      if (alpha == 255) {  // nearly every pixel of nearly every file
        out[0] = uint8_t(TIFFGetB(abgr)), out[1] = uint8_t(TIFFGetG(abgr)), out[2] = uint8_t(TIFFGetR(abgr));
        continue;
      }
      out[0] = OverBackground(TIFFGetB(abgr), alpha);
      out[1] = OverBackground(TIFFGetG(abgr), alpha);
      out[2] = OverBackground(TIFFGetR(abgr), alpha);
    }
  }
}

SpiResult ReadPixels(TIFF* tiff, const StoredShape& shape, bool upright, const Progress& progress, Dib& dib) {
  const int value = upright ? orientation::Normalised(shape.orientation) : 1;
  const bool swap = orientation::SwapsSides(value);
  RgbaImage image(tiff);
  const bool anyDepth = !image.Ready() && IsAnyDepthGreyOrRgb(tiff);
  if (!image.Ready() && !anyDepth) return kSpiUnknownFormat;  // a kind of TIFF we cannot turn into colours
  AllocateDib(dib, int32_t(swap ? shape.height : shape.width), int32_t(swap ? shape.width : shape.height));
  if (anyDepth) return ReadAnyDepth(tiff, value, progress, dib);
  TIFFRGBAImage& rgba = image.Get();
  // Asking for the stored orientation makes libtiff flip nothing: the rows
  // come as stored and are turned here, all eight ways alike.
  rgba.req_orientation = rgba.orientation;
  const uint32_t bandRows = BandRows(tiff, shape.height);
  std::vector<uint32_t> band(static_cast<size_t>(bandRows) * shape.width);
  for (uint32_t row = 0; row < shape.height; row += bandRows) {
    if (!GoOn(progress, int32_t(row), int32_t(shape.height))) return kSpiCancelled;
    const uint32_t rows = shape.height - row < bandRows ? shape.height - row : bandRows;
    rgba.row_offset = int(row);
    rgba.col_offset = 0;
    if (!TIFFRGBAImageGet(&rgba, band.data(), shape.width, rows)) return kSpiBrokenData;
    PlaceBand(band, row, rows, value, shape, dib);
  }
  return GoOn(progress, int32_t(shape.height), int32_t(shape.height)) ? kSpiOk : kSpiCancelled;
}

}  // namespace

bool IsTiff(std::span<const uint8_t> head) {
  if (head.size() < kTiffSignatureBytes) return false;
  const bool little = head[0] == 'I' && head[1] == 'I' && head[3] == 0;
  const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0;
  const uint8_t version = little ? head[2] : big ? head[3] : 0;
  return version == 42 || version == 43;  // 43: big TIFF
}

SpiResult ReadTiffHeader(std::span<const uint8_t> file, bool upright, PictureHeader& header) {
  if (!IsTiff(file)) return kSpiUnknownFormat;
  TiffFile tiff(file);
  if (!tiff.Get()) return kSpiBrokenData;
  StoredShape shape;
  if (const SpiResult result = ReadShape(tiff.Get(), shape); result != kSpiOk) return result;
  const bool swap = upright && orientation::SwapsSides(shape.orientation);
  header.width = int32_t(swap ? shape.height : shape.width);
  header.height = int32_t(swap ? shape.width : shape.height);
  header.bitDepth = static_cast<int16_t>(shape.bitsPerSample * shape.samplesPerPixel);
  return kSpiOk;
}

SpiResult DecodeTiff(std::span<const uint8_t> file, bool upright, const Progress& progress, Dib& dib) {
  if (!IsTiff(file)) return kSpiUnknownFormat;
  SpiResult result = kSpiBrokenData;
  try {
    TiffFile tiff(file);
    if (!tiff.Get()) return kSpiBrokenData;
    StoredShape shape;
    result = ReadShape(tiff.Get(), shape);
    if (result == kSpiOk) result = ReadPixels(tiff.Get(), shape, upright, progress, dib);
  } catch (const std::bad_alloc&) {
    result = kSpiNoMemory;
  }
  if (result != kSpiOk) dib = Dib{};
  return result;
}

}  // namespace spi
