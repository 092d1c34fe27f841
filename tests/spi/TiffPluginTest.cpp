// ifpxtiff.spi as a host sees it: loaded from its folder by our plug-in host,
// asked and decoded through the host, and told to leave pictures as stored.
#include <tiffio.h>

#include "OwnPlugins.h"
#include "PluginTestSupport.h"
#include "TiffFixtures.h"
#include "plugins/SpiFunc.h"
#include "spi/common/SpiTypes.h"
#include "spi/ifpxtiff/TiffDecoder.h"
#include "ui/Bitmap.h"
#include "win32/ProcessGlobals.h"

using namespace plugin_testing;
using namespace spi_testing;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// Each test starts with ifpxtiff.spi loaded through the host and a 24-bit bitmap, so that GetPixel
// can be compared with exact RGB values.
class TiffPluginTest : public PluginHostTest {
 protected:
  void SetUp() override {
    PluginHostTest::SetUp();
    Load();
    bitmap_.SetPixelFormat(ui::PixelFormat::Bits24);
  }
  // AutoRotateEnabled is process-wide state that AutoRotateOffGivesTheStoredPixels clears, so it
  // is put back before the next test runs.
  void TearDown() override {
    AutoRotateEnabled = true;
    PluginHostTest::TearDown();
  }
  // The ASSERT returns only from Load, so callers go on with row_ left at -1 if the plug-in was
  // not found.
  void Load() {
    LoadPlugins(SusieFolder());
    row_ = RowOf("ifpxtiff.spi");
    ASSERT_GE(row_, 0);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir_ / name, bytes);
    return dir_ / name;
  }
  // The host's bitmap against the upright picture that was written.
  void ExpectShown(const Pixels& picture) {
    ASSERT_EQ(bitmap_.Width(), picture.width);
    ASSERT_EQ(bitmap_.Height(), picture.height);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        // Pixels keeps blue, green, red, alpha, while RGB takes red first, hence the reversed
        // indices.
        const uint8_t* bgra = const_cast<Pixels&>(picture).At(x, y);
        ASSERT_EQ(::GetPixel(bitmap_.Dc(), x, y), RGB(bgra[2], bgra[1], bgra[0])) << x << "," << y;
      }
    }
  }

  int row_ = -1;
  TempDir dir_;
  ui::Bitmap bitmap_;
};

TEST_F(TiffPluginTest, TheHostTakesItForAPicturePluginOfTiffFiles) {
  ClearLog();
  LogPluginInfo(row_);
  EXPECT_FALSE(PluginTable[row_].isArchive);
  const auto log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1], "APIバージョン : 00IN");
  EXPECT_EQ(log[3], "ファイル形式  : *.tif;*.tiff: TIFF; ");
}

TEST_F(TiffPluginTest, TiffFilesAreRecognisedByContentAndShownUprightByTheHost) {
  const Pixels picture = Gradient(23, 71);
  // One layout per orientation, each with a different compression and storage (strips, tiles, one
  // plane per channel), all expected to come out as the same upright picture.
  const TiffLayout layouts[] = {
      {1, false, false, COMPRESSION_LZW, 8},
      {6, true, false, COMPRESSION_ADOBE_DEFLATE, 0},
      {7, false, true, COMPRESSION_PACKBITS, 5},
  };
  for (const TiffLayout& layout : layouts) {
    SCOPED_TRACE(layout.orientation);
    // The .dat name leaves only the bytes to tell the plug-in that this is a TIFF.
    const std::string path = Write("scan.dat", EncodeTiff(picture, layout));  // no telling extension
    bool isArchive = true;
    ASSERT_EQ(PluginIsSupported(row_, path, isArchive), 1);
    EXPECT_FALSE(isArchive);
    ASSERT_EQ(PluginGetPicture(row_, path, bitmap_), 0);
    ExpectShown(picture);
  }
  bool isArchive = false;
  // The little-endian "II" mark alone is not enough to be taken as a TIFF.
  EXPECT_EQ(PluginIsSupported(row_, Write("text.tif", "II not a TIFF"), isArchive), 0);
}

TEST_F(TiffPluginTest, AutoRotateOffGivesTheStoredPixels) {
  // Load runs again after the flag changes, because the host hands the setting to a plug-in when
  // it loads.
  AutoRotateEnabled = false;
  Load();  // the host tells each plug-in as it loads
  // Orientation 8 stores the picture turned, so the stored sides are the upright 30 x 70 swapped:
  // 70 wide, 30 high.
  const std::string path = Write("turned.tif", EncodeTiff(Gradient(30, 70), {8, false, false, COMPRESSION_LZW, 9}));
  ASSERT_EQ(PluginGetPicture(row_, path, bitmap_), 0);
  EXPECT_EQ(bitmap_.Width(), 70);
  EXPECT_EQ(bitmap_.Height(), 30);
}

TEST_F(TiffPluginTest, FailuresAnswerTheirCodesAndHandOutNoHandles) {
  const std::string tiff = EncodeTiff(Gradient(60, 60), {1, false, false, COMPRESSION_LZW, 60});
  std::string shortStrip = tiff;
  // A single strip holds all 60 rows, and its byte count becomes 10800 + 5000, more than the file
  // holds.
  PatchTag(shortStrip, TIFFTAG_STRIPBYTECOUNTS, 60 * 60 * 3 + 5000);
  ExpectRefusedWithoutHandles(row_, {
                                        {"stopped by the host", Write("a.tif", tiff), 1, StopAtOnce},
                                        {"not a TIFF", Write("b.tif", "BM not ours"), 2},
                                        {"cut short", Write("c.tif", tiff.substr(0, tiff.size() / 2)), 3},
                                        {"a strip beyond the end", Write("d.tif", shortStrip), 3},
                                        {"missing", dir_ / "none.tif", 6},
                                    });
}

}  // namespace
