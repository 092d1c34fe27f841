/*
 * Builds the loading tests' fixture. SetUp copies the two test plug-ins into the program's susie
 * folder before starting it, so both are loaded at start. The helpers write picture and archive
 * files into a temporary folder and hand them to the viewer as a drop. They then read back the
 * viewer's list, the control window's mirror of it, whether the error picture is shown, and what
 * is left in the temp folder. Bmp24 and Bmp1 build real BMP files that the viewer decodes itself.
 */
#pragma once
// The viewer with the test plug-ins in the program's plug-in folder, and real
// BMP files: the fixture of the tests of loading and intake.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PluginTestSupport.h"
#include "ProgramFixture.h"
#include "plugins/SpiFunc.h"

namespace loading_testing {

using namespace testing_support;
using namespace plugin_testing;

// A bottom-up 24-bit BMP file of `width` x `height`, every pixel `bgr`.
inline std::string Bmp24(int width, int height, const std::string& bgr) {
  // Rows are padded to a multiple of 4 bytes: width 230 gives 690 bytes, rounded to 692; width 20
  // gives 60, already a multiple.
  const int stride = (width * 3 + 3) & ~3;
  std::string row;
  for (int x = 0; x < width; ++x) row += bgr;
  row.resize(stride, '\0');
  std::string pixels;
  for (int y = 0; y < height; ++y) pixels += row;
  return BmpFile(InfoHeader(width, height, 24), pixels);
}

// A 1-bit BMP of 8 x 2 with a black-and-white palette.
inline std::string Bmp1() {
  const std::string palette("\0\0\0\0\xFF\xFF\xFF\0", 8);
  const std::string pixels("\xAA\0\0\0\x55\0\0\0", 8);
  return BmpFile(InfoHeader(8, 2, 1, 0, 2, palette), pixels);
}

class LoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::CreateDirectoryA(program_.Path("susie").c_str(), nullptr);
    CopyPlugin("tpic", program_.Path("susie\\tpic.spi"));
    CopyPlugin("tarc", program_.Path("susie\\tarc.spi"));
    program_.Start();
    // The test stops at once if either plug-in was not picked up from the folder.
    ASSERT_EQ(PluginCount, 2);
  }
  // ArchiveEntryCount is a global outside the fixture, so it is cleared here for the next test.
  void TearDown() override { ArchiveEntryCount = 0; }

  TViewerForm& Viewer() { return *program_.viewer; }
  TControlForm& Control() { return *program_.control; }
  TestPluginControl& PluginControl(const std::string& fileName) {
    for (int row = 0; row < PluginCount; ++row) {
      // A plug-in's row in PluginTable picks its control block; a name not in the table throws
      // rather than handing back some other row.
      if (PluginTable[row].fileName == fileName) return plugin_testing::Control(row);
    }
    throw std::runtime_error("no plug-in " + fileName);
  }

  std::string File(const std::string& name, const std::string& bytes) {
    WriteFileBytes(files_ / name, bytes);
    return files_ / name;
  }
  void Drop(const std::vector<std::string>& paths) { Viewer().WMDropFiles(MakeDrop(paths)); }

  // The viewer's list holds full paths and archive-member entries, while Mirror reads the control
  // window's combo box, which holds names only.
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (int i = 0; i < Viewer().FNameListBox.Count(); ++i) entries.push_back(Viewer().FNameListBox.Item(i));
    return entries;
  }
  std::vector<std::string> Mirror() {
    std::vector<std::string> names;
    for (int i = 0; i < Control().FNameCmbBox.Count(); ++i) names.push_back(Control().FNameCmbBox.Item(i));
    return names;
  }
  bool ShowsErrorPicture() {
    const ui::Bitmap& shown = Viewer().SourceBitmap;
    // The error picture is recognised by size and format alone: 285 by 149 at 24 bits.
    return shown.Width() == 285 && shown.Height() == 149 && shown.Format() == ui::PixelFormat::Bits24;
  }
  // Files left in the program's temp folder.
  int TempFiles() {
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(program_.Path("temp\\*").c_str(), &data);
    int count = 0;
    // A temp folder that is missing counts as holding no files.
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
    return count;
  }
  std::string ThreeMemberArchive(const std::string& name, const std::string& secondName = "y.tpic") {
    return File(name, ArchiveFile({{"x.tpic", SmallPictureFile()},
                                   {secondName, SmallPictureFile()},
                                   {"z.tpic", PictureFile(InfoHeader(3, 1, 24), std::string(12, '\x40'))}}));
  }

  ProgramFixture program_;
  TempDir files_;
};

}  // namespace loading_testing
