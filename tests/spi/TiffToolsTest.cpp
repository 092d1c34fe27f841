// TIFF files as scanners, cameras and print shops write them, made by
// ImageMagick and tiffcp, decoded against ImageMagick's own reading of them
// (turned upright by -auto-orient, transparency over white).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ArchiveFixtures.h"
#include "TiffFixtures.h"
#include "spi/ifpxtiff/TiffDecoder.h"

using namespace spi;
using namespace spi_testing;

namespace {

class TiffToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = ScratchFolder(); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs a shell command in the scratch folder.
  void Run(const std::string& command) {
    const std::string line = "cd '" + folder_.string() + "' && " + command + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // ImageMagick's upright picture of the first page, as top-down RGB pixels.
  Pixels Reference(const std::string& name) {
    Run("convert '" + name + "[0]' -auto-orient -background white -alpha remove -alpha off -depth 8 ref.ppm");
    std::istringstream ppm(Read("ref.ppm"));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    ppm >> magic >> width >> height >> maximum;
    ppm.get();
    EXPECT_EQ(magic, "P6");
    Pixels pixels(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        char rgb[3];
        ppm.read(rgb, 3);
        pixels.Set(x, y, uint8_t(rgb[2]), uint8_t(rgb[1]), uint8_t(rgb[0]), 255);
      }
    }
    return pixels;
  }

  std::filesystem::path folder_;
};

// A photograph-like source: ImageMagick's built-in rose, enlarged past one
// band of rows and given an odd width.
const char* const kSource = "rose: -resize 131x97!";

TEST_F(TiffToolsTest, PhotometricsDepthsAndCompressionsMatchImageMagick) {
  struct Case {
    const char* options;  // between the source and the output file
    int bound;            // largest channel difference allowed
  };
  const Case cases[] = {
      {"-compress none", 0},
      {"-compress lzw", 0},
      {"-compress zip", 0},
      {"-compress rle", 0},  // PackBits
      {"-compress lzw -endian MSB", 0},
      {"-depth 16 -compress zip", 1},  // libtiff keeps the high byte, ImageMagick rounds
      {"-colorspace gray -compress lzw", 0},
      {"-colorspace gray -depth 16", 1},
      {"-colorspace gray -depth 4", 0},
      {"-colorspace gray -depth 2", 0},
      // Depths libtiff's RGBA interface refuses, as scanners and cameras write them.
      {"-depth 12 -compress lzw", 1},
      {"-depth 10", 1},
      {"-depth 14 -compress zip -endian MSB", 1},
      {"-depth 5", 1},
      {"-colorspace gray -depth 12 -compress lzw", 1},
      {"-colorspace gray -depth 6 -define tiff:photometric=min-is-white", 1},
      {"-depth 12 -alpha set -channel A -fx 'i/w' +channel", 1},
      {"-depth 12 -orient RightTop", 1},
      {"-monochrome", 0},
      {"-monochrome -compress group4", 0},
      {"-colorspace gray -define tiff:photometric=min-is-white", 0},
      // A palette holds 16-bit colours: libtiff keeps the high byte, ImageMagick rounds.
      {"-colors 200 -type palette", 1},
      {"-colors 12 -type palette -depth 4", 1},
      {"-colorspace cmyk -compress lzw", 1},  // both take R = (1 − C)(1 − K), rounded their own ways
      {"-define tiff:tile-geometry=32x48 -compress zip", 0},
      {"-interlace plane -compress lzw", 0},  // one plane per channel
      {"-compress jpeg -quality 92", 0},
      {"-alpha set -channel A -fx 'i/w' +channel -compress lzw", 1},  // over white, rounded apart
      {"-alpha set -channel A -fx 'j/h' +channel -define tiff:alpha=associated", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Run(std::string("convert ") + kSource + " " + c.options + " t.tif");
    const Pixels expected = Reference("t.tif");
    EXPECT_LE(LargestDifference(DecodeTiffFile(Read("t.tif")), expected), c.bound);
  }
}

TEST_F(TiffToolsTest, YCbCrJpegStripsAndTilesFromTiffcpMatchImageMagick) {
  Run(std::string("convert ") + kSource + " -compress none plain.tif");
  const char* const commands[] = {
      "tiffcp -c jpeg:90 -r 16 plain.tif t.tif",  // YCbCr 2×2, in strips
      "tiffcp -c jpeg:90 -t -w 64 -l 32 plain.tif t.tif",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    Run(command);
    // ImageMagick and we both let libjpeg turn YCbCr into RGB.
    EXPECT_LE(LargestDifference(DecodeTiffFile(Read("t.tif")), Reference("t.tif")), 1);
  }
}

TEST_F(TiffToolsTest, EachOrientationTagIsShownUprightAsImageMagickTurnsIt) {
  const char* const names[] = {"TopLeft",  "TopRight", "BottomRight", "BottomLeft",
                               "LeftTop",  "RightTop", "RightBottom", "LeftBottom"};
  for (int value = 1; value <= 8; ++value) {
    SCOPED_TRACE(names[value - 1]);
    Run(std::string("convert ") + kSource + " -orient " + names[value - 1] + " -compress lzw t.tif");
    const std::string file = Read("t.tif");
    const Pixels expected = Reference("t.tif");
    EXPECT_EQ(expected.width, value >= 5 ? 97 : 131);
    EXPECT_EQ(LargestDifference(DecodeTiffFile(file), expected), 0);
  }
}

TEST_F(TiffToolsTest, AMultiPageFileShowsItsFirstPage) {
  Run(std::string("convert ") + kSource + " -compress lzw first.tif");
  Run("convert first.tif \\( first.tif -negate -resize 50% \\) -compress lzw pages.tif");
  EXPECT_EQ(LargestDifference(DecodeTiffFile(Read("pages.tif")), Reference("first.tif")), 0);
}

TEST_F(TiffToolsTest, SamplesLibtiffCannotTurnIntoColoursAreRefusedNotMisread) {
  // ImageMagick answers an error for a tag of its own but writes the file.
  Run(std::string("convert ") + kSource + " -define quantum:format=floating-point -depth 32 float.tif 2>/dev/null; test -s float.tif");
  Dib dib;
  EXPECT_EQ(DecodeTiff(Bytes(Read("float.tif")), true, {}, dib), kSpiUnknownFormat);
  EXPECT_TRUE(dib.bits.empty());
}

TEST_F(TiffToolsTest, FilesCutShortOfEveryCompressionAreRefusedCleanly) {
  for (const char* compression : {"none", "lzw", "zip", "rle", "jpeg"}) {
    SCOPED_TRACE(compression);
    Run(std::string("convert ") + kSource + " -compress " + compression + " t.tif");
    const std::string file = Read("t.tif");
    for (const size_t keep : {size_t{8}, file.size() / 4, file.size() / 2}) {
      Dib dib;
      EXPECT_EQ(DecodeTiff(Bytes(file.substr(0, keep)), true, {}, dib), kSpiBrokenData) << keep;
      EXPECT_TRUE(dib.bits.empty());
    }
  }
}

}  // namespace
