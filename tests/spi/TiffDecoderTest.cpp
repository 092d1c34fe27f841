// The TIFF decoder on files that libtiff writes here: every layout and each
// orientation decodes to the picture that was written, upright.
#include <gtest/gtest.h>
#include <tiffio.h>

#include "TiffFixtures.h"
#include "spi/ifpxtiff/TiffDecoder.h"

using namespace spi;
using namespace spi_testing;

namespace {

TEST(TiffDecoderTest, EachLayoutAndCompressionDecodesToThePictureWritten) {
  struct Case {
    const char* what;
    TiffLayout layout;
  };
  const Case cases[] = {
      {"strips of 3 rows", {1, false, false, COMPRESSION_NONE, 3}},
      {"one strip", {1, false, false, COMPRESSION_NONE, 1000}},
      {"LZW", {1, false, false, COMPRESSION_LZW, 5}},
      {"Deflate", {1, false, false, COMPRESSION_ADOBE_DEFLATE, 7}},
      {"PackBits", {1, false, false, COMPRESSION_PACKBITS, 2}},
      {"tiles, not filling the edges", {1, true, false, COMPRESSION_NONE, 0}},
      {"tiles, LZW", {1, true, false, COMPRESSION_LZW, 0}},
      {"planes", {1, false, true, COMPRESSION_NONE, 4}},
      {"tiled planes, Deflate", {1, true, true, COMPRESSION_ADOBE_DEFLATE, 0}},
  };
  const Pixels picture = Gradient(37, 70);  // more than one band of 64 rows
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Dib dib = DecodeTiffFile(EncodeTiff(picture, c.layout));
    EXPECT_EQ(LargestDifference(dib, picture), 0);
  }
}

TEST(TiffDecoderTest, EveryOrientationComesOutUprightAndTheHeaderSaysItsSides) {
  const Pixels picture = Gradient(29, 67);
  for (uint16_t value = 1; value <= 8; ++value) {
    SCOPED_TRACE(value);
    for (const bool tiled : {false, true}) {
      const std::string file = EncodeTiff(picture, {value, tiled, false, COMPRESSION_LZW, 10});
      EXPECT_EQ(LargestDifference(DecodeTiffFile(file), picture), 0) << "tiled " << tiled;
      PictureHeader header;
      ASSERT_EQ(ReadTiffHeader(Bytes(file), true, header), kSpiOk);
      EXPECT_EQ(header.width, 29);
      EXPECT_EQ(header.height, 67);
      EXPECT_EQ(header.bitDepth, 24);
    }
  }
}

TEST(TiffDecoderTest, WithoutUprightTheStoredPixelsComeOut) {
  const Pixels picture = Gradient(5, 9);
  // Orientation 6 stores the picture turned a quarter anticlockwise: stored
  // row 0 is the upright picture's right column, from the top.
  const std::string file = EncodeTiff(picture, {6, false, false, COMPRESSION_NONE, 3});
  Dib stored;
  ASSERT_EQ(DecodeTiff(Bytes(file), false, {}, stored), kSpiOk);
  ASSERT_EQ(stored.width, 9);
  ASSERT_EQ(stored.height, 5);
  for (int x = 0; x < 9; ++x) {
    const auto bgr = PixelAt(stored, x, 0);
    const uint8_t* expected = const_cast<Pixels&>(picture).At(4, x);
    EXPECT_EQ(bgr, (std::array<int, 3>{expected[0], expected[1], expected[2]})) << x;
  }
  PictureHeader header;
  ASSERT_EQ(ReadTiffHeader(Bytes(file), false, header), kSpiOk);
  EXPECT_EQ(header.width, 9);
}

TEST(TiffDecoderTest, DamagedAndForeignFilesAreRefusedWithTheirCodes) {
  const std::string file = EncodeTiff(Gradient(40, 40), {1, false, false, COMPRESSION_LZW, 4});
  std::string badDirectory = file;
  badDirectory[4] = '\xF0';  // the first directory's offset beyond the end
  // The directory, written last, survives; the one strip it names is cut
  // short. (An uncompressed strip would be mended: libtiff sizes it anew.)
  std::string shortLzwStrip = EncodeTiff(Gradient(40, 40), {1, false, false, COMPRESSION_LZW, 40});
  PatchTag(shortLzwStrip, TIFFTAG_STRIPBYTECOUNTS, 40 * 40 * 3 + 5000);
  struct Case {
    const char* what;
    std::string bytes;
    SpiResult result;
  };
  const Case cases[] = {
      {"not a TIFF", "GIF89a....", kSpiUnknownFormat},
      {"only the signature", file.substr(0, 4), kSpiBrokenData},
      {"cut in its strips", file.substr(0, file.size() / 3), kSpiBrokenData},
      {"no directory", badDirectory, kSpiBrokenData},
      {"LZW strips longer than the file", shortLzwStrip, kSpiBrokenData},
  };
  for (const Case& c : cases) {
    Dib dib;
    EXPECT_EQ(DecodeTiff(Bytes(c.bytes), true, {}, dib), c.result) << c.what;
    EXPECT_TRUE(dib.bits.empty()) << c.what;
  }
}

TEST(TiffDecoderTest, TheProgressCallbackIsToldAndCanStopIt) {
  const std::string file = EncodeTiff(Gradient(8, 200), {1, false, false, COMPRESSION_NONE, 16});
  int calls = 0;
  Dib dib;
  EXPECT_EQ(DecodeTiff(Bytes(file), true, [&](int32_t done, int32_t total) {
    EXPECT_EQ(total, 200);
    return ++calls < 2 && done < total;
  }, dib), kSpiCancelled);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(dib.bits.empty());
}

TEST(TiffDecoderTest, PicturesBeyondTheLimitsAreRefusedBeforeAnyPixelIsRead) {
  std::string file = EncodeTiff(Gradient(4, 4), {1, false, false, COMPRESSION_NONE, 4});
  PatchTag(file, TIFFTAG_IMAGEWIDTH, 60000);
  PatchTag(file, TIFFTAG_IMAGELENGTH, 60000);
  PictureHeader header;
  EXPECT_EQ(ReadTiffHeader(Bytes(file), true, header), kSpiNoMemory);
  Dib dib;
  EXPECT_EQ(DecodeTiff(Bytes(file), true, {}, dib), kSpiNoMemory);
}

TEST(TiffDecoderTest, SignaturesOfBothByteOrdersAndBigTiffAreRecognised) {
  const struct {
    std::string head;
    bool tiff;
  } cases[] = {
      {{"II*\0", 4}, true}, {{"MM\0*", 4}, true}, {{"II+\0", 4}, true}, {{"MM\0+", 4}, true},
      {{"II\0*", 4}, false}, {{"MM*\0", 4}, false}, {{"BM\0\0", 4}, false}, {{"II*", 3}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTiff(Bytes(c.head)), c.tiff) << c.head;
}

TEST(TiffDecoderTest, LibtiffsWarningsAndErrorsNeverReachStderr) {
  std::string unknownTag = EncodeTiff(Gradient(20, 20), {1, false, false, COMPRESSION_LZW, 20});
  // Tag 284 (planar configuration) becomes a private tag libtiff warns about.
  const size_t directory = uint8_t(unknownTag[4]) | uint8_t(unknownTag[5]) << 8 | uint8_t(unknownTag[6]) << 16;
  const size_t count = uint8_t(unknownTag[directory]);
  bool patched = false;
  for (size_t i = 0; i < count && !patched; ++i) {
    const size_t entry = directory + 2 + i * 12;
    if (uint8_t(unknownTag[entry]) == (284 & 0xFF) && uint8_t(unknownTag[entry + 1]) == 284 >> 8) {
      unknownTag[entry] = char(0xE8), unknownTag[entry + 1] = char(0xFD);  // 65000
      patched = true;
    }
  }
  ASSERT_TRUE(patched);
  testing::internal::CaptureStderr();
  const Dib shown = DecodeTiffFile(unknownTag);
  Dib refused;
  const SpiResult cut = DecodeTiff(Bytes(unknownTag.substr(0, unknownTag.size() / 2)), true, {}, refused);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(LargestDifference(shown, Gradient(20, 20)), 0);
  EXPECT_EQ(cut, kSpiBrokenData);
}

}  // namespace
