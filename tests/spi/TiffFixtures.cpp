#include "TiffFixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/Orientation.h"
#include "spi/ifpxtiff/TiffDecoder.h"

namespace spi_testing {

namespace {

// The stored picture whose upright form is `upright`: the stored pixel at
// (x, y) is the upright one that orientation sends it to.
std::vector<uint8_t> StoredRgb(const Pixels& upright, int value, uint32_t& width, uint32_t& height) {
  const bool swap = orientation::SwapsSides(value);
  width = static_cast<uint32_t>(swap ? upright.height : upright.width);
  height = static_cast<uint32_t>(swap ? upright.width : upright.height);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (uint32_t y = 0; y < height; ++y) {
    const orientation::RowPlacement place = orientation::PlaceRow(value, int32_t(width), int32_t(height), int32_t(y));
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* bgra =
          const_cast<Pixels&>(upright).At(place.x + place.stepX * int(x), place.y + place.stepY * int(x));
      uint8_t* out = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
      out[0] = bgra[2], out[1] = bgra[1], out[2] = bgra[0];
    }
  }
  return rgb;
}

bool WriteDirectory(TIFF* tiff, const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
                    const TiffLayout& layout) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.orientation);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  const int planes = layout.planar ? 3 : 1, perPixel = layout.planar ? 1 : 3;
  if (layout.tiled) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
    std::vector<uint8_t> tile(16 * 16 * perPixel);
    for (int plane = 0; plane < planes; ++plane) {
      for (uint32_t ty = 0; ty < height; ty += 16) {
        for (uint32_t tx = 0; tx < width; tx += 16) {
          std::fill(tile.begin(), tile.end(), 0);
          for (uint32_t y = ty; y < height && y < ty + 16; ++y) {
            for (uint32_t x = tx; x < width && x < tx + 16; ++x) {
              for (int c = 0; c < perPixel; ++c) {
                tile[((y - ty) * 16 + (x - tx)) * perPixel + c] = rgb[(y * width + x) * 3 + plane + c];
              }
            }
          }
          if (TIFFWriteTile(tiff, tile.data(), tx, ty, 0, uint16_t(plane)) < 0) return false;
        }
      }
    }
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    std::vector<uint8_t> row(width * perPixel);
    for (int plane = 0; plane < planes; ++plane) {
      for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
          for (int c = 0; c < perPixel; ++c) row[x * perPixel + c] = rgb[(y * width + x) * 3 + plane + c];
        }
        if (TIFFWriteScanline(tiff, row.data(), y, uint16_t(plane)) < 0) return false;
      }
    }
  }
  return TIFFWriteDirectory(tiff) != 0;
}

}  // namespace

std::string EncodeTiff(const Pixels& pixels, const TiffLayout& layout) {
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = StoredRgb(pixels, layout.orientation, width, height);
  // Each test runs in a process of its own, several at once: the test's name
  // keeps their files apart, the count keeps one test's files apart.
  static int written = 0;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string owner = test ? std::string(test->test_suite_name()) + "-" + test->name() : "none";
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("pixolet-tiff-" + owner + "-" + std::to_string(++written) + ".tif");
  TIFF* tiff = TIFFOpen(path.string().c_str(), "w");
  EXPECT_NE(tiff, nullptr);
  if (!tiff) return {};
  EXPECT_TRUE(WriteDirectory(tiff, rgb, width, height, layout));
  TIFFClose(tiff);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::filesystem::remove(path);
  return bytes;
}

void PatchTag(std::string& file, uint16_t tag, uint32_t value) {
  const auto u16 = [&](size_t at) { return uint16_t(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8); };
  const size_t directory = u16(4) | size_t(u16(6)) << 16;
  for (size_t i = 0, count = u16(directory); i < count; ++i) {
    const size_t entry = directory + 2 + i * 12;
    if (u16(entry) != tag) continue;
    const int bytes = u16(entry + 2) == 3 ? 2 : 4;  // SHORT or LONG
    for (int k = 0; k < bytes; ++k) file[entry + 8 + k] = char(value >> (8 * k));
    return;
  }
  ADD_FAILURE() << "no tag " << tag;
}

int LargestDifference(const spi::Dib& dib, const Pixels& pixels) {
  if (dib.width != pixels.width || dib.height != pixels.height) return 999;
  int largest = 0;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const auto bgr = PixelAt(dib, x, y);
      const uint8_t* expected = const_cast<Pixels&>(pixels).At(x, y);
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(bgr[c] - int(expected[c])));
    }
  }
  return largest;
}

spi::Dib DecodeTiffFile(const std::string& file) {
  spi::Dib dib;
  EXPECT_EQ(spi::DecodeTiff(Bytes(file), true, {}, dib), spi::kSpiOk);
  return dib;
}

}  // namespace spi_testing
