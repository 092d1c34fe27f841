// The slide show driven as the timer and the user drive it: ticks run the
// handler the timer calls, clicks reach the real controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "UserInput.h"
#include "codecs/BmpWriter.h"

using namespace testing_support;

namespace {

// A small 24-bit BMP file of one colour.
void WriteBmp(const std::string& path, int width, int height, uint8_t shade) {
  // DibStride gives the padded row length at 24 bits. Every byte is `shade`, so each pixel is one
  // grey.
  const size_t stride = codecs::DibStride(width, codecs::PixelLayout::Bits24);
  std::vector<uint8_t> rows(stride * height, shade), file;
  // The shape's palette is left empty, since a 24-bit picture uses none.
  codecs::EncodeBmp({width, height, codecs::PixelLayout::Bits24, {}}, {rows.data(), ptrdiff_t(stride)}, file);
  WriteFileBytes(path, std::string(file.begin(), file.end()));
}

// Each test gets a fresh program in its own folder. The optional settings text is written as the
// settings file before the windows are created.
class SlideShowTest : public ::testing::Test {
 protected:
  explicit SlideShowTest(const std::optional<std::string>& settings = std::nullopt) : program_(settings) {}
  void SetUp() override { program_.Start(); }

  TViewerForm& Viewer() { return *program_.viewer; }
  TControlForm& Control() { return *program_.control; }

  // Drops `count` pictures a.bmp, b.bmp ... on the viewer.
  void DropPictures(int count) {
    // Entry i is named by the letter 'a' + i and is 20 + i pixels wide, so c.bmp is 22 wide, which
    // a later test checks.
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      paths.push_back(files_ / (std::string(1, char('a' + i)) + ".bmp"));
      WriteBmp(paths.back(), 20 + i, 10, uint8_t(40 * i));
    }
    // A count of 0 sends an empty drop.
    Viewer().WMDropFiles(MakeDrop(paths));
  }

  // Checks that three views of one state agree: the menu check, the button caption and the timer
  // being enabled. A mismatch fails the test without stopping it, and the menu check is returned.
  bool Running() {
    const bool checked = Viewer().SlideShowMenu->Checked();
    EXPECT_EQ(Control().SlideShowBtn.Caption(), checked ? "Stop" : "Start");
    EXPECT_EQ(Viewer().Timer.Enabled(), checked);
    return checked;
  }

  ProgramFixture program_;
  TempDir files_;
};

// From the first of three entries, two ticks reach the last one, and the tick that reaches it also
// ends the show.
TEST_F(SlideShowTest, AShowOverThreeEntriesShowsEachInTurnAndStopsAtTheLast) {
  DropPictures(3);
  Viewer().SlideShowMenu->Click();
  EXPECT_TRUE(Running());
  Viewer().TimerTimer();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [b.bmp : 2/3]");
  EXPECT_TRUE(Running());
  Viewer().TimerTimer();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [c.bmp : 3/3]");
  EXPECT_FALSE(Running());
}

// Both settings run in one program, and each round drops the pictures again. LoopMenuClick toggles
// the option, so it is clicked only when its check differs from `endless`.
TEST_F(SlideShowTest, OnTheLastEntryTheFirstTickStopsOrRestartsAsTheEndlessOptionSays) {
  for (const bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "once");
    DropPictures(3);
    Viewer().NextMenuClick();
    Viewer().NextMenuClick();
    if (Viewer().LoopMenu->Checked() != endless) Viewer().LoopMenuClick();
    Control().SlideShowBtn.Click();
    ASSERT_TRUE(Running());
    Viewer().TimerTimer();
    // The last picture stays on screen either way.
    EXPECT_EQ(Viewer().Caption(), "Pixolet [c.bmp : 3/3]");
    EXPECT_EQ(Running(), endless);
    // In endless mode the tick on the last entry leaves no entry current (-1). The next tick then
    // shows the first one.
    EXPECT_EQ(CurrentIndex, endless ? -1 : 2);
    EXPECT_EQ(Viewer().NextMenu->Enabled(), endless);
    EXPECT_EQ(Control().NextBtn.Enabled(), endless);
    // Previous stays enabled after the show stops, but is disabled during the restart, when no
    // entry is current.
    EXPECT_TRUE(Viewer().PrevMenu->Enabled() != endless);
    EXPECT_TRUE(Control().PrevBtn.Enabled() != endless);
    if (!endless) continue;
    Viewer().TimerTimer();
    EXPECT_EQ(Viewer().Caption(), "Pixolet [a.bmp : 1/3]");
    EXPECT_TRUE(Running());
    EXPECT_FALSE(Viewer().PrevMenu->Enabled());
    Viewer().SlideShowMenuClick();
    EXPECT_FALSE(Running());
  }
}

// Between the endless restart and the next tick no entry is current: leaving
// full screen then decodes nothing and keeps the previous command disabled.
TEST_F(SlideShowTest, LeavingFullScreenDuringTheEndlessRestartKeepsPreviousDisabled) {
  // The two next steps put c.bmp on screen before looping, full screen and the show are turned on.
  DropPictures(3);
  Viewer().NextMenuClick();
  Viewer().NextMenuClick();
  Viewer().LoopMenuClick();
  Viewer().FullScrMenu->Click();
  Viewer().SlideShowMenuClick();
  Viewer().TimerTimer();
  ASSERT_EQ(CurrentIndex, -1);
  Viewer().FullScrMenu->Click();
  EXPECT_FALSE(Viewer().FullScrMenu->Checked());
  EXPECT_EQ(CurrentIndex, -1);
  EXPECT_FALSE(Viewer().PrevMenu->Enabled());
  EXPECT_FALSE(Control().PrevBtn.Enabled());
  EXPECT_TRUE(Viewer().NextMenu->Enabled());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [c.bmp : 3/3]");
  // 22 is c.bmp's width (20 + 2), so the picture shown is the last one and not the first.
  EXPECT_EQ(Viewer().PicImage.Width(), 22);  // the last picture, at its own size
  EXPECT_TRUE(Running());
  Viewer().TimerTimer();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [a.bmp : 1/3]");
}

// A single entry is tried first, then an empty list. The scripted dialogs record every message
// box, so an empty record means nothing was said.
TEST_F(SlideShowTest, AListOfOneEntryOrNoneIsRefusedWithoutAWord) {
  for (const int count : {1, 0}) {
    SCOPED_TRACE(count);
    DropPictures(count);
    const std::string caption = Viewer().Caption();
    Viewer().SlideShowMenu->Click();
    EXPECT_FALSE(Running());
    Control().SlideShowBtn.Click();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Viewer().Caption(), caption);
  }
  EXPECT_TRUE(program_.dialogs.messages.empty());
}

TEST_F(SlideShowTest, ManualStepsDuringTheShowAreWhereTheNextTickGoesOn) {
  DropPictures(4);
  Viewer().SlideShowMenuClick();
  Viewer().NextMenuClick();
  Viewer().TimerTimer();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [c.bmp : 3/4]");
  EXPECT_TRUE(Running());
  Viewer().PrevMenuClick();
  Viewer().TimerTimer();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [c.bmp : 3/4]");
  EXPECT_TRUE(Running());
}

TEST_F(SlideShowTest, TheSameButtonStopsTheShowItStarted) {
  DropPictures(2);
  Control().SlideShowBtn.Click();
  EXPECT_TRUE(Running());
  Control().SlideShowBtn.Click();
  EXPECT_FALSE(Running());
  EXPECT_FALSE(Viewer().SlideShowMenu->Checked());
}

// The up-down control's arrows, clicked where a user clicks them.
class IntervalTest : public SlideShowTest {
 protected:
  // The settings text passes through to the fixture, so each subclass starts with its own stored
  // interval.
  explicit IntervalTest(const std::string& settings) : SlideShowTest(settings) {}
  void SetUp() override {
    SlideShowTest::SetUp();
    // The control window is shown and its messages are pumped, so the up-down control has a place
    // on screen that a click can reach.
    Control().OptBtnClick();  // the interval lies in the lower part
    Control().Show();
    PumpMessages();
  }
  void ClickArrow(bool up) {
    RECT r{};
    ::GetWindowRect(Control().UpDown.Handle(), &r);
    // Clicks 3 pixels below the top edge for the up arrow and 4 above the bottom for the down
    // arrow, each inside its half of the control.
    ClickAt({(r.left + r.right) / 2, up ? r.top + 3 : r.bottom - 4});
  }
};

class IntervalAtTheTop : public IntervalTest {
 protected:
  // 30000 is where the up arrow has no further effect. The down arrow then steps by 100, to 29900.
  IntervalAtTheTop() : IntervalTest("[SlideShow]\r\nInterval=30000\r\n") {}
};

class IntervalBelowTheRange : public IntervalTest {
 protected:
  // The control cannot hold 50. The timer keeps it until an arrow click hands over the control's
  // own value of 100.
  IntervalBelowTheRange() : IntervalTest("[SlideShow]\r\nInterval=50\r\n") {}
};

TEST_F(IntervalAtTheTop, TheUpArrowLeavesTheIntervalAsItIs) {
  ClickArrow(true);
  EXPECT_EQ(Control().UpDown.Position(), 30000);
  EXPECT_EQ(Viewer().Timer.Interval(), 30000);
  ClickArrow(false);
  EXPECT_EQ(Control().UpDown.Position(), 29900);
  EXPECT_EQ(Viewer().Timer.Interval(), 29900);
}

// A stored interval the control cannot hold stays the timer's until a click.
TEST_F(IntervalBelowTheRange, TheDownArrowAtTheBottomGivesTheTimerTheControlsValue) {
  EXPECT_EQ(Viewer().Timer.Interval(), 50);
  // Typed text changes neither the timer nor the position. Only the arrow click below carries the
  // 100 across.
  Control().TimeMemo.SetText("700");  // typed text alone reaches nothing
  EXPECT_EQ(Viewer().Timer.Interval(), 50);
  Control().TimeMemo.SetText("100");
  ClickArrow(false);
  EXPECT_EQ(Control().UpDown.Position(), 100);
  EXPECT_EQ(Viewer().Timer.Interval(), 100);
}

}  // namespace
