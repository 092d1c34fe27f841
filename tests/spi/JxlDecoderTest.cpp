// JPEG XL files made by Debian's cjxl, decoded as djxl shows them
// (tests/spi/photos/make-jxl.sh).
#include <gtest/gtest.h>

#include <string>

#include "PhotoFixtures.h"
#include "PictureFixtures.h"
#include "spi/ifjxl/JxlDecoder.h"

using namespace spi;
using namespace spi_testing;

namespace {

struct Case {
  const char* file;
  const char* reference;
  int bound;  // levels of one channel
  bool upright = true;
};

// djxl is libjxl itself; the lossy files are turned from XYB into sRGB in
// floating point, where the i686 build's SSE4 rounds apart from AVX2 now and
// then: one level; so does its YCbCr of a recompressed JPEG. The 16-bit
// file's reference is reduced to 8 bits by ImageMagick, rounding where libjxl
// rounds too: one level at most.
const Case kCases[] = {
    {"jxl-lossless.jxl", "jxl-lossless.png", 0},
    {"jxl-lossless.jxl", "source.png", 0},
    {"jxl-lossy.jxl", "jxl-lossy.png", 1},
    {"jxl-alpha.jxl", "jxl-alpha.png", 0},
    {"jxl-alpha-lossy.jxl", "jxl-alpha-lossy.png", 1},
    {"jxl-16bit.jxl", "jxl-16bit.png", 1},
    {"jxl-turned.jxl", "jxl-turned.png", 1},      // EXIF orientation 6 of a recompressed JPEG
    {"jxl-animation.jxl", "jxl-animation.png", 0},  // the first frame
    {"jxl-turned.jxl", "jxl-turned.stored.png", 1, false},  // the orientation left out
    {"jxl-lossless.jxl", "source.png", 0, false},
};

TEST(JxlDecoding, FilesDecodeAsDjxlShowsThem) {
  for (const Case& c : kCases) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(std::string(c.file) + " against " + c.reference + (c.upright ? "" : " as stored") +
                   " on threads: " + std::to_string(threads));
      const std::string file = PhotoFile(c.file);
      ASSERT_TRUE(IsJxl(Bytes(file)));
      Dib dib;
      ASSERT_EQ(DecodeJxl(Bytes(file), c.upright, {}, dib, threads), kSpiOk);
      const Dib reference = PhotoReference(c.reference);
      ASSERT_EQ(dib.width, reference.width);
      ASSERT_EQ(dib.height, reference.height);
      EXPECT_LE(MaxDifference(dib, reference), c.bound);
    }
  }
}

TEST(JxlDecoding, HeadersGiveTheShownSidesAndTheStoredDepth) {
  struct Expected {
    const char* file;
    int32_t width, height;
    int16_t bitDepth;
    bool upright = true;
  };
  for (const Expected& e : {Expected{"jxl-lossless.jxl", 96, 64, 24}, Expected{"jxl-alpha.jxl", 96, 64, 32},
                            Expected{"jxl-16bit.jxl", 96, 64, 48}, Expected{"jxl-turned.jxl", 64, 96, 24},
                            Expected{"jxl-turned.jxl", 96, 64, 24, false}}) {
    SCOPED_TRACE(std::string(e.file) + (e.upright ? "" : " as stored"));
    PictureHeader header;
    ASSERT_EQ(JxlHeader(Bytes(PhotoFile(e.file)), e.upright, header), kSpiOk);
    EXPECT_EQ(header.width, e.width);
    EXPECT_EQ(header.height, e.height);
    EXPECT_EQ(header.bitDepth, e.bitDepth);
  }
}

TEST(JxlDetection, TheCodestreamAndTheContainerAreOurs) {
  const std::string codestream = PhotoFile("jxl-lossless.jxl");
  const std::string container = PhotoFile("jxl-turned.jxl");
  ASSERT_EQ(codestream.substr(0, 2), "\xff\x0a");
  ASSERT_EQ(container.substr(4, 4), "JXL ");
  EXPECT_TRUE(IsJxl(Bytes(codestream)));
  EXPECT_TRUE(IsJxl(Bytes(container)));
  EXPECT_FALSE(IsJxl(Bytes(std::string("\xff\xd8\xff\xe0", 4))));  // a JPEG
  EXPECT_FALSE(IsJxl(Bytes(PhotoFile("avif-420.avif"))));
  EXPECT_FALSE(IsJxl(Bytes(std::string("\xff", 1))));
}

TEST(JxlDecoding, TruncatedAndDamagedFilesAreRefusedCleanly) {
  for (const char* name : {"jxl-lossy.jxl", "jxl-alpha.jxl", "jxl-turned.jxl", "jxl-animation.jxl"}) {
    SCOPED_TRACE(name);
    ExpectCutsAndDamageRefused(PhotoFile(name), [](std::span<const uint8_t> file, Dib& dib) {
      return DecodeJxl(file, true, {}, dib);
    });
  }
}

TEST(JxlDecoding, TheHostCanStopTheDecode) {
  Dib dib;
  const Progress stop = [](int32_t, int32_t) { return false; };
  EXPECT_EQ(DecodeJxl(Bytes(PhotoFile("jxl-lossy.jxl")), true, stop, dib), kSpiCancelled);
}

}  // namespace
