#pragma once
// A picture plug-in of ours as a host sees it: loaded by our plug-in host from
// the build's "susie" folder and described (its log lines kept), with a
// scratch folder for files and a 24-bit bitmap to decode into.
#include <string>
#include <utility>

#include "OwnPlugins.h"
#include "PluginTestSupport.h"
#include "TestSupport.h"
#include "plugins/SpiFunc.h"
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

  std::string fileName_;
  int row_ = -1;
  testing_support::TempDir dir_;
  ui::Bitmap bitmap_;
};

}  // namespace spi_testing
