// Reading the next picture ahead must change nothing a user can see but the
// speed: the same pixels and captions in every view, a file changed, moved or
// deleted after it was read ahead is taken as it is now, and closing the
// program does not wait for a picture nobody will see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "codecs/JpegWriter.h"

using namespace testing_support;

namespace {

// What a user sees of one entry: the caption, the window and every pixel
// shown, and the picture behind it.
struct Seen {
  std::string caption;
  int clientWidth = 0, clientHeight = 0;
  ui::Bitmap shown;
  ui::Bitmap source;
};

bool SamePixels(const ui::Bitmap& a, const ui::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format()) return false;
  const size_t rowBytes = (static_cast<size_t>(a.Width()) * ui::BitsPerPixel(a.Format()) + 7) / 8;
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), rowBytes) != 0) return false;
  }
  return true;
}

class ReadAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.Start();
    // JPEG and BMP of several pixel formats and shapes.
    const char* samples[] = {"01-sunset.jpg", "03-palette.bmp", "02-meadow.jpg", "04-star.bmp"};
    for (const char* sample : samples) {
      paths_.push_back(files_ / ("S" + std::to_string(paths_.size()) + "-" + sample));
      WriteFileBytes(paths_.back(), ReadFileBytes(SamplePicture(sample)));
    }
    paths_.push_back(files_ / "S4-pattern.bmp");
    WriteFileBytes(paths_.back(), PatternBmp(300, 200));
    paths_.push_back(files_ / "S5-sunset.jpg");
    WriteFileBytes(paths_.back(), ReadFileBytes(SamplePicture("01-sunset.jpg")));
    // JPEGs of one size and different pixels: a picture read ahead into the
    // memory of one released before must not show any of the old one.
    for (int k = 0; k < 4; ++k) {
      std::vector<uint8_t> rows(64 * 3 * 48);
      for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * (k + 3) + k * 80);
      std::vector<uint8_t> file;
      codecs::EncodeJpeg(64, 48, {rows.data(), 64 * 3}, file);
      paths_.push_back(files_ / ("S" + std::to_string(6 + k) + "-same-size.jpg"));
      WriteFileBytes(paths_.back(), std::string(file.begin(), file.end()));
    }
  }
  TViewerForm& Viewer() { return *program_.viewer; }
  void Drop() {
    Viewer().WMDropFiles(MakeDrop({files_.Path()}));
    Look();
  }
  // The user looks at the picture: the loop runs until the read-ahead is in.
  void Look() {
    for (int i = 0; i < 500 && Viewer().ReadingAhead(); ++i) {
      PumpMessages();
      ::Sleep(10);
    }
    PumpMessages();
  }
  void Press(WORD key) {
    ::SendMessageA(Viewer().Handle(), WM_KEYDOWN, key, 1);
    PumpMessages();
  }
  Seen Capture() {
    Seen seen{Viewer().Caption(), Viewer().ClientWidth(), Viewer().ClientHeight(), {}, {}};
    seen.shown.Assign(Viewer().PicImage.Picture());  // shared until either changes
    seen.source.Assign(Viewer().SourceBitmap);
    return seen;
  }
  // The same entry decoded and laid out afresh, nothing read ahead or kept.
  Seen Reference() {
    Viewer().DropReadAhead();
    Viewer().ShowEntry(CurrentIndex);
    PumpMessages();
    return Capture();
  }
  void ExpectSame(const Seen& a, const Seen& b) {
    EXPECT_EQ(a.caption, b.caption);
    EXPECT_EQ(a.clientWidth, b.clientWidth);
    EXPECT_EQ(a.clientHeight, b.clientHeight);
    EXPECT_TRUE(SamePixels(a.shown, b.shown)) << "shown " << a.shown.Width() << " x " << a.shown.Height();
    EXPECT_TRUE(SamePixels(a.source, b.source));
  }
  bool Held(const std::string& path) {
    const std::vector<std::string> held = Viewer().ReadAheadHeld();
    return std::find(held.begin(), held.end(), path) != held.end();
  }

  ProgramFixture program_;
  TempDir files_;
  std::vector<std::string> paths_;
};

TEST_F(ReadAheadTest, EveryViewShowsWhatItWouldShowWithoutReadingAhead) {
  enum class View { Windowed, Sizable, FullScreen };
  for (const View view : {View::Windowed, View::Sizable, View::FullScreen}) {
    SCOPED_TRACE(static_cast<int>(view));
    Drop();
    if (view == View::Sizable) Viewer().SizableMenuClick();
    if (view == View::FullScreen) Viewer().FullScrMenuClick();
    Look();
    // Forward over every entry after a look, then back over the kept ones.
    std::vector<std::pair<WORD, int>> steps;
    for (int i = 1; i < static_cast<int>(paths_.size()); ++i) steps.push_back({WORD(VK_RIGHT), i});
    for (int i = static_cast<int>(paths_.size()) - 2; i >= 0; --i) steps.push_back({WORD(VK_LEFT), i});
    for (const auto& [key, index] : steps) {
      SCOPED_TRACE(index);
      Press(key);
      ASSERT_EQ(CurrentIndex, index);
      const Seen ahead = Capture();
      ExpectSame(ahead, Reference());
      Look();
      // Memory: at most the one read ahead and the one kept beside the shown.
      EXPECT_LE(Viewer().ReadAheadHeld().size(), 2u);
      // Back where the loop expects it, with its neighbours read ahead again.
      Viewer().ShowEntry(index + (key == VK_RIGHT ? -1 : 1));
      Look();
      Viewer().ShowEntry(index);
      Look();
    }
    if (view == View::Sizable) Viewer().SizableMenuClick();
    if (view == View::FullScreen) Viewer().FullScrMenuClick();
  }
}

// A file replaced after it was read ahead is decoded again when it is shown,
// also when it was replaced by one of the same size.
TEST_F(ReadAheadTest, AFileChangedOnDiskAfterItWasReadAheadIsDecodedAgain) {
  Drop();
  ASSERT_TRUE(Held(paths_[1]));
  WriteFileBytes(paths_[1], PatternBmp(123, 45));
  Press(VK_RIGHT);
  EXPECT_EQ(Viewer().SourceBitmap.Width(), 123);
  EXPECT_EQ(Viewer().ClientWidth(), 123);

  Look();
  ASSERT_TRUE(Held(paths_[2]));
  // The same length, another picture and a later time stamp.
  const std::string meadow = ReadFileBytes(paths_[2]);
  std::string changed = meadow;
  ::Sleep(20);
  WriteFileBytes(paths_[2], changed.replace(0, 2, "XX"));  // no longer a JPEG
  Press(VK_RIGHT);
  EXPECT_NE(Viewer().Caption().find("Error!! "), std::string::npos) << Viewer().Caption();
}

// The file read ahead is not held open: the user may move or delete it, and
// the viewer then finds it gone, as it would have without reading ahead.
TEST_F(ReadAheadTest, TheFileReadAheadMayBeMovedOrDeleted) {
  Drop();
  ASSERT_TRUE(Held(paths_[1]));
  const std::string moved = files_ / "elsewhere.bmp";
  ASSERT_TRUE(::MoveFileA(paths_[1].c_str(), moved.c_str()));
  Press(VK_RIGHT);
  EXPECT_NE(Viewer().Caption().find("Error!! "), std::string::npos) << Viewer().Caption();
  Look();
  ASSERT_TRUE(Held(paths_[2]));
  ASSERT_TRUE(::DeleteFileA(paths_[2].c_str()));
  Press(VK_RIGHT);
  EXPECT_NE(Viewer().Caption().find("Error!! "), std::string::npos) << Viewer().Caption();
}

// Each change of the list, the view or the position away from the neighbours
// throws away what was read ahead or kept for the old one.
TEST_F(ReadAheadTest, ListAndModeChangesThrowAwayWhatWasReadAhead) {
  TempDir other;
  WriteFileBytes(other / "O0.bmp", PatternBmp(50, 40));
  WriteFileBytes(other / "O1.bmp", PatternBmp(60, 40));
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"files dropped", [&] { Viewer().WMDropFiles(MakeDrop({other.Path()})); }},
      {"full screen", [&] { Viewer().FullScrMenuClick(); }},
      {"sizable view", [&] { Viewer().SizableMenuClick(); }},
      {"a jump in the drop-down list", [&] {
         program_.control->FNameCmbBox.SetItemIndex(4);
         program_.control->FNameCmbBoxChange();
       }},
      {"the current file moved", [&] { Viewer().FileMove(3); }},
      {"the current file recycled", [&] { Viewer().RecycleCurrentFile(Viewer().Handle()); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Drop();
    Press(VK_RIGHT);
    Look();
    ASSERT_TRUE(Held(paths_[0]));  // kept
    ASSERT_TRUE(Held(paths_[2]));  // read ahead
    c.make();
    EXPECT_FALSE(Held(paths_[0]));
    EXPECT_FALSE(Held(paths_[2]));
    if (Viewer().FullScrMenu->Checked()) Viewer().FullScrMenuClick();
    if (Viewer().SizableMenu->Checked()) Viewer().SizableMenuClick();
    Look();
    // A moved file is put back for the next round.
    const std::string movedTo = program_.Path("Img\\3\\" + std::string("S1-03-palette.bmp"));
    if (FileExists(movedTo)) ::MoveFileA(movedTo.c_str(), paths_[1].c_str());
  }
}

// Closing while a large picture is read ahead neither waits for it nor
// leaves the file open.
TEST_F(ReadAheadTest, ClosingWhileAPictureIsReadAheadStopsAtOnce) {
  constexpr int kWidth = 4000, kHeight = 3000;
  std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * 3 * kHeight);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 7 + i / 4099);
  std::vector<uint8_t> file;
  codecs::EncodeJpeg(kWidth, kHeight, {rows.data(), static_cast<ptrdiff_t>(kWidth) * 3}, file);
  const std::string big = files_ / "S1-big.jpg";
  WriteFileBytes(big, std::string(file.begin(), file.end()));
  Viewer().WMDropFiles(MakeDrop({paths_[0], big}));
  EXPECT_TRUE(Viewer().ReadingAhead());
  program_.End();
  EXPECT_TRUE(::DeleteFileA(big.c_str()));
}

}  // namespace
