// HEIC and AVIF files made by Debian's encoders, decoded as the formats' own
// decoders show them (tests/spi/photos/make-heif.sh).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhotoFixtures.h"
#include "PictureFixtures.h"
#include "spi/ifheif/HeifDecoder.h"

using namespace spi;
using namespace spi_testing;

namespace {

struct Case {
  const char* file;
  const char* reference;
  int maxBound;   // levels of one channel
  int meanBound;  // hundredths of a level
  bool upright = true;
};

// heif-convert is libheif itself: the same pixels, but for its 10- and 12-bit
// output, which ImageMagick reduces to 8 bits here by rounding where libheif
// shifts (one level). avifdec (libavif) converts YCbCr to RGB in its own
// integer steps (a level or two) and upsamples 4:2:0 chroma bilinearly where
// libheif repeats the nearest sample: at hard colour edges the two differ
// widely, elsewhere hardly, so that case is bounded by its mean.
const Case kCases[] = {
    {"heic-420.heic", "heic-420.png", 0, 0},
    {"heic-10bit.heic", "heic-10bit.png", 1, 100},
    {"heic-alpha.heic", "heic-alpha.png", 0, 0},
    {"heic-444.heic", "heic-444.png", 0, 0},
    {"heic-limited-odd.heic", "heic-limited-odd.png", 0, 0},
    {"avif-limited-odd.avif", "avif-limited-odd.png", 0, 0},
    {"avif-420.avif", "avif-420.png", 0, 0},
    {"avif-420.avif", "avif-420.avifdec.png", 255, 250},
    {"avif-444-12bit.avif", "avif-444-12bit.png", 1, 100},
    {"avif-444-12bit.avif", "avif-444-12bit.avifdec.png", 2, 100},
    {"avif-alpha-10bit.avif", "avif-alpha-10bit.png", 2, 100},  // alpha rounded too: one more
    {"avif-alpha-10bit.avif", "avif-alpha-10bit.avifdec.png", 2, 100},
    {"avif-premultiplied.avif", "avif-premultiplied.avifdec.png", 3, 100},
    {"avif-lossless.avif", "source.png", 0, 0},
    {"avif-lossless.avif", "avif-lossless.avifdec.png", 0, 0},
    {"avif-grid.avif", "avif-grid.png", 0, 0},
    {"avif-grid.avif", "avif-grid.avifdec.png", 2, 100},
    {"avif-turned.avif", "avif-turned.png", 0, 0},
    {"avif-turned.avif", "avif-turned.avifdec.png", 2, 100},
    {"avif-cropped.avif", "avif-cropped.png", 0, 0},
    {"avif-cropped.avif", "avif-cropped.avifdec.png", 2, 100},
    // As stored: the rotation, the mirroring and the crop all left out.
    {"avif-turned.avif", "avif-turned.stored.png", 0, 0, false},
    {"avif-cropped.avif", "avif-cropped.stored.avifdec.png", 2, 100, false},
    {"heic-420.heic", "heic-420.png", 0, 0, false},
    {"avif-animation.avif", "avif-animation.avifdec.png", 2, 100},
    {"avif-mif1.avif", "avif-420.png", 0, 0},  // the same picture as avif-420, a brand changed
    {"avif-mif1.avif", "avif-mif1.avifdec.png", 255, 250},
};

TEST(HeifDecoding, FilesDecodeAsTheFormatsOwnDecodersShowThem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " against " + c.reference + (c.upright ? "" : " as stored"));
    const std::string file = PhotoFile(c.file);
    ASSERT_TRUE(IsHeif(Bytes(file)));
    Dib dib;
    ASSERT_EQ(DecodeHeif(Bytes(file), c.upright, {}, dib), kSpiOk);
    const Dib reference = PhotoReference(c.reference);
    ASSERT_EQ(dib.width, reference.width);
    ASSERT_EQ(dib.height, reference.height);
    EXPECT_LE(MaxDifference(dib, reference), c.maxBound);
    EXPECT_LE(MeanDifference(dib, reference), c.meanBound);
    PictureHeader header;
    ASSERT_EQ(HeifHeader(Bytes(file), c.upright, header), kSpiOk);
    EXPECT_EQ(header.width, dib.width);
    EXPECT_EQ(header.height, dib.height);
  }
}

TEST(HeifDecoding, HeadersGiveTheShownSidesAndTheStoredDepth) {
  struct Expected {
    const char* file;
    int32_t width, height;
    int16_t bitDepth;
    bool upright = true;
  };
  for (const Expected& e : {Expected{"heic-420.heic", 96, 64, 24}, Expected{"heic-10bit.heic", 96, 64, 30},
                            Expected{"avif-alpha-10bit.avif", 96, 64, 40}, Expected{"avif-444-12bit.avif", 96, 64, 36},
                            Expected{"avif-turned.avif", 64, 96, 24}, Expected{"avif-cropped.avif", 64, 48, 24},
                            Expected{"avif-turned.avif", 96, 64, 24, false},
                            Expected{"avif-cropped.avif", 96, 64, 24, false}}) {
    SCOPED_TRACE(std::string(e.file) + (e.upright ? "" : " as stored"));
    PictureHeader header;
    ASSERT_EQ(HeifHeader(Bytes(PhotoFile(e.file)), e.upright, header), kSpiOk);
    EXPECT_EQ(header.width, e.width);
    EXPECT_EQ(header.height, e.height);
    EXPECT_EQ(header.bitDepth, e.bitDepth);
  }
}

std::string Brands(const std::string& major, const std::vector<std::string>& compatible) {
  std::string box = std::string(3, '\0') + char(16 + 4 * compatible.size()) + "ftyp" + major + std::string(4, '\0');
  for (const std::string& brand : compatible) box += brand;
  return box + std::string(32, '\0');
}

TEST(HeifDetection, BrandsOfHeifAndAvifPicturesAndSequencesAreOurs) {
  struct Head {
    std::string bytes;
    bool ours;
  };
  const Head heads[] = {
      {Brands("heic", {"mif1", "heic"}), true},
      {Brands("avis", {"avif", "msf1"}), true},
      {Brands("mif1", {"avif", "miaf"}), true},
      {Brands("isom", {"avif"}), true},           // a known brand among the compatible ones
      {Brands("isom", {"iso2", "mp41"}), false},  // an MP4 film
      {Brands("crx ", {"isom"}), false},           // a camera's raw file
      {Brands("heic", {}).substr(0, 12), false},  // cut before the brand ends
      {std::string("\x89PNG\r\n\x1a\n") + std::string(16, '\0'), false},
  };
  for (const Head& head : heads) EXPECT_EQ(IsHeif(Bytes(head.bytes)), head.ours) << head.bytes.substr(8, 4);
}

TEST(HeifDecoding, TruncatedAndDamagedFilesAreRefusedCleanly) {
  for (const char* name : {"heic-alpha.heic", "avif-grid.avif", "avif-animation.avif"}) {
    SCOPED_TRACE(name);
    ExpectCutsAndDamageRefused(PhotoFile(name), [](std::span<const uint8_t> file, Dib& dib) {
      return DecodeHeif(file, true, {}, dib);
    });
  }
}

TEST(HeifDecoding, PicturesBeyondTheLimitsAreRefusedAsTooLarge) {
  const std::string file = PhotoFile("heic-420.heic");
  const size_t ispe = file.find("ispe");
  ASSERT_NE(ispe, std::string::npos);
  for (const uint32_t width : {uint32_t{kHeifMaxSide} + 1, uint32_t{0x7fffffff}}) {
    std::string large = file;
    for (int i = 0; i < 4; ++i) large[ispe + 8 + i] = static_cast<char>(width >> (24 - 8 * i));
    Dib dib;
    PictureHeader header;
    for (const bool upright : {true, false}) {
      EXPECT_EQ(DecodeHeif(Bytes(large), upright, {}, dib), kSpiNoMemory) << width;
      EXPECT_EQ(HeifHeader(Bytes(large), upright, header), kSpiNoMemory) << width;
    }
  }
}

TEST(HeifDecoding, TheHostCanStopTheDecode) {
  Dib dib;
  const Progress stop = [](int32_t, int32_t) { return false; };
  EXPECT_EQ(DecodeHeif(Bytes(PhotoFile("avif-420.avif")), true, stop, dib), kSpiCancelled);
}

}  // namespace
