#pragma once
// A picture plug-in of ours as a host sees it: loaded by our plug-in host from
// the build's "susie" folder and described (its log lines kept), with a
// scratch folder for files and a 24-bit bitmap to decode into.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "OwnPlugins.h"
#include "PluginTestSupport.h"
#include "TestSupport.h"
#include "plugins/SpiFunc.h"
#include "spi/common/Dib.h"
#include "ui/Bitmap.h"

namespace spi_testing {

class OwnPictureTest : public plugin_testing::PluginHostTest {
 protected:
  explicit OwnPictureTest(std::string fileName) : fileName_(std::move(fileName)) {}
  void SetUp() override {
    PluginHostTest::SetUp();
    LoadPlugins(SusieFolder());
    row_ = RowOf(fileName_);
    ASSERT_GE(row_, 0);
    ClearLog();
    LogPluginInfo(row_);
    bitmap_.SetPixelFormat(ui::PixelFormat::Bits24);
  }
  template <typename Function>
  Function Export(const char* name) {
    return spi_testing::Export<Function>(row_, name);
  }
  // Writes `bytes` to a file of the scratch folder and answers its path.
  std::string Write(const std::string& name, const std::string& bytes) {
    testing_support::WriteFileBytes(dir_ / name, bytes);
    return dir_ / name;
  }

  // The largest difference of one channel between what the host's bitmap
  // shows and `expected`; -1 when the sides differ.
  int LargestDifferenceShown(const spi::Dib& expected) {
    if (bitmap_.Width() != expected.width || bitmap_.Height() != expected.height) return -1;
    int largest = 0;
    for (int y = 0; y < expected.height; ++y) {
      const uint8_t* bgr = expected.Row(y);
      for (int x = 0; x < expected.width; ++x, bgr += 3) {
        const COLORREF shown = ::GetPixel(bitmap_.Dc(), x, y);
        largest = std::max({largest, std::abs(GetRValue(shown) - bgr[2]), std::abs(GetGValue(shown) - bgr[1]),
                            std::abs(GetBValue(shown) - bgr[0])});
      }
    }
    return largest;
  }

  std::string fileName_;
  int row_ = -1;
  testing_support::TempDir dir_;
  ui::Bitmap bitmap_;
};

}  // namespace spi_testing
