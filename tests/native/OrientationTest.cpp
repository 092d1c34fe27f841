// Photos upright: where each of the eight orientations puts the stored
// pixels, the EXIF orientation of a JPEG file, and the JPEG decoded upright.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodecSupport.h"
#include "ExifFixture.h"
#include "codecs/ExifOrientation.h"
#include "codecs/Upright.h"
#include "core/Orientation.h"

namespace {

using codec_test::QuadrantJpeg;
using codec_test::WithExif;

// A 3 × 2 picture "abc" over "def" as each orientation shows it, rows
// separated by "/", written out from the tag's definition: where the stored
// first row and first column belong.
const char* const kUpright[9] = {
    nullptr,
    "abc/def",     // 1 top, left
    "cba/fed",     // 2 top, right
    "fed/cba",     // 3 bottom, right
    "def/abc",     // 4 bottom, left
    "ad/be/cf",    // 5 left, top
    "da/eb/fc",    // 6 right, top: turned a quarter clockwise to be shown
    "fc/eb/da",    // 7 right, bottom
    "cf/be/ad",    // 8 left, bottom: turned a quarter anticlockwise
};

std::string Shown(const std::vector<uint8_t>& pixels, int width, int height, size_t pixelBytes) {
  std::string text;
  for (int y = 0; y < height; ++y) {
    if (y) text += '/';
    for (int x = 0; x < width; ++x) text += char(pixels[(size_t(y) * width + x) * pixelBytes]);
  }
  return text;
}

TEST(OrientationTest, EachValuePutsTheStoredPixelsWhereTheTagSays) {
  for (const size_t pixelBytes : {size_t{1}, size_t{3}}) {  // the general copy and the B-G-R one
    std::vector<uint8_t> stored;
    for (const char c : std::string("abcdef")) stored.insert(stored.end(), pixelBytes, uint8_t(c));
    for (int value = 1; value <= 8; ++value) {
      const bool swap = orientation::SwapsSides(value);
      const int width = swap ? 2 : 3, height = swap ? 3 : 2;
      std::vector<uint8_t> upright(size_t(width) * height * pixelBytes, '.');
      codecs::CopyUpright(value, stored.data(), 3 * pixelBytes, 3, 2, pixelBytes,
                          {upright.data(), ptrdiff_t(width * pixelBytes)});
      EXPECT_EQ(Shown(upright, width, height, pixelBytes), kUpright[value]) << value << " " << pixelBytes;
    }
  }
}

TEST(OrientationTest, ValuesOutsideOneToEightMeanAsStored) {
  for (const int32_t stored : {0, 9, -1, 65535}) {
    EXPECT_EQ(orientation::Normalised(stored), 1);
    EXPECT_FALSE(orientation::SwapsSides(stored));
  }
}

TEST(OrientationTest, TheExifOrientationIsReadInBothByteOrdersAndOnlyFromAWholeBlock) {
  const std::string jpeg = QuadrantJpeg();
  const std::string exif = WithExif(jpeg, 6);
  std::string cutBlock = exif;
  cutBlock[4] = char(0x7F);  // the segment claims more bytes than the file has
  std::string farDirectory = exif;
  farDirectory[4 + 2 + 6 + 4] = char(0x7F);  // the directory offset points past the block
  std::string longValue = exif;
  longValue[4 + 2 + 6 + 8 + 2 + 12 + 2] = 4;  // the orientation stored as a LONG
  const struct {
    const char* what;
    std::string file;
    int value;
  } cases[] = {
      {"little-endian", exif, 6},
      {"big-endian", WithExif(jpeg, 8, true), 8},
      {"each value", WithExif(jpeg, 3), 3},
      {"no EXIF", jpeg, 1},
      {"a value beyond 8", WithExif(jpeg, 9), 1},
      {"a block cut short", cutBlock, 1},
      {"a directory beyond the block", farDirectory, 1},
      {"not a SHORT", longValue, 1},
      {"not a JPEG", "GIF89a" + exif, 1},
      {"EXIF after the picture data", jpeg.substr(0, jpeg.size() - 2) + codec_test::ExifSegment(6, false), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codecs::ExifOrientation({reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size()}), c.value)
        << c.what;
  }
}

// The quadrant picture's colour at (x, y) of the decoded picture, as a letter:
// r(ed), g(reen), b(lue), w(hite), ? for anything else.
char ColourAt(const codecs::RowTarget& rows, int x, int y) {
  const uint8_t* p = rows.first + y * rows.step + x * 3;
  const auto near = [](int value, int want) { return std::abs(value - want) <= 24; };
  if (near(p[2], 255) && near(p[1], 0) && near(p[0], 0)) return 'r';
  if (near(p[2], 0) && near(p[1], 255) && near(p[0], 0)) return 'g';
  if (near(p[2], 0) && near(p[1], 0) && near(p[0], 255)) return 'b';
  if (near(p[2], 255) && near(p[1], 255) && near(p[0], 255)) return 'w';
  return '?';
}

TEST(OrientationTest, AJpegIsDecodedUprightAsItsExifSays) {
  // Quadrants stored red, green / blue, white, as each orientation shows them.
  const char* const quadrants[9] = {nullptr, "rg/bw", "gr/wb", "wb/gr", "bw/rg",
                                    "rb/gw", "br/wg", "wg/br", "gw/rb"};
  for (uint16_t value = 1; value <= 8; ++value) {
    const std::string file = WithExif(QuadrantJpeg(), value);
    const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(file.data()), file.size()};
    codecs::JpegReader reader(bytes);
    ASSERT_TRUE(reader.ReadHeader());
    std::vector<uint8_t> pixels(32 * 32 * 3);
    const codecs::RowTarget rows{pixels.data(), 32 * 3};
    ASSERT_TRUE(codecs::DecodeJpegUpright(reader, codecs::ExifOrientation(bytes), rows));
    // The centres of the four quadrants.
    const std::string shown = {ColourAt(rows, 8, 8), ColourAt(rows, 24, 8), '/', ColourAt(rows, 8, 24),
                               ColourAt(rows, 24, 24)};
    EXPECT_EQ(shown, quadrants[value]) << value;
  }
}

}  // namespace
