/*
 * Drives the viewer's picture layout through its public calls and checks the window and image
 * geometry that results. It covers windowed layout kept inside the work area, scroll bars for
 * oversized pictures, snapping on resize, centring, the sizable view's height rounding and
 * full-screen fitting. It also checks ResampleBilinear and, with a hook that counts WM_SIZE
 * messages, how often a layout resizes the window. Each fixture test starts the program through
 * ProgramFixture and works on its viewer form. Without a ScreenScope the expected edges are 1024
 * and 768. Pictures come from Picture, whose bytes depend on position, so a copy can be checked
 * byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "ProgramFixture.h"
#include "viewer/ImgCtrlBitmap.h"

using namespace testing_support;

namespace {

// A 24-bit picture whose pixels encode their position.
ui::Bitmap Picture(int width, int height) {
  ui::Bitmap bitmap;
  bitmap.SetPixelFormat(ui::PixelFormat::Bits24);
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      // Bytes wrap modulo 256 through the cast: in the 1500-wide picture, pixel (300, 10) holds
      // 44, 10 and 54.
      row[3 * x] = static_cast<uint8_t>(x);
      row[3 * x + 1] = static_cast<uint8_t>(y);
      row[3 * x + 2] = static_cast<uint8_t>(x + y);
    }
  }
  return bitmap;
}

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { program_.Start(); }
  TViewerForm& Viewer() { return *program_.viewer; }
  int FrameWidth() { return Viewer().Width() - Viewer().ClientWidth(); }
  int FrameHeight() { return Viewer().Height() - Viewer().ClientHeight(); }

  ProgramFixture program_;
};

TEST_F(LayoutTest, WindowedLayoutWrapsThePictureInsideTheWorkArea) {
  ui::Bitmap picture = Picture(300, 200);
  // From 900, 700 the window overhangs, so layout keeps the 300 x 200 client size and slides the
  // window until its right edge is at 1024 and its bottom at 768.
  Viewer().SetBounds(900, 700, 100, 100);  // would overhang right and bottom
  Viewer().LayoutPicture(picture);
  EXPECT_EQ(Viewer().ClientWidth(), 300);
  EXPECT_EQ(Viewer().ClientHeight(), 200);
  EXPECT_EQ(Viewer().Left() + Viewer().Width(), 1024);
  EXPECT_EQ(Viewer().Top() + Viewer().Height(), 768);
  EXPECT_EQ(Viewer().MouseMode, 1);
  EXPECT_EQ(Viewer().ZoomState, 1);
}

TEST_F(LayoutTest, APictureLargerThanTheWorkAreaGivesAWindowOfItsSizeWithScrollBars) {
  // The work area starts at x = 40, yet the window is expected at x = 0 with the work area's own
  // width and height, 984 x 738.
  ScreenScope screen({40, 0, 1024, 738});  // work area 984 x 738
  ui::Bitmap picture = Picture(1500, 1200);
  Viewer().SetBounds(300, 300, 100, 100);
  Viewer().LayoutPicture(picture);
  EXPECT_EQ(Viewer().Left(), 0);
  EXPECT_EQ(Viewer().Top(), 0);
  EXPECT_EQ(Viewer().Width(), 984);
  EXPECT_EQ(Viewer().Height(), 738);
  // The image keeps the picture's full size; the window shows part of it, and the scroll bars move
  // it.
  EXPECT_EQ(Viewer().PicImage.Width(), 1500);
  EXPECT_EQ(Viewer().PicImage.Height(), 1200);
  const LONG style = ::GetWindowLongA(Viewer().Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  // Scrolling moves the image left by the bar's position.
  Viewer().SetScrollPosition(SB_HORZ, 100);
  EXPECT_EQ(Viewer().PicImage.Left(), -100);
  // A position past the end is clamped, so the image stops where its right edge meets the client
  // area's.
  Viewer().SetScrollPosition(SB_HORZ, 100000);  // clamped by the bar
  EXPECT_EQ(Viewer().PicImage.Left(), -(1500 - Viewer().ClientWidth()));
}

TEST_F(LayoutTest, ResizingSnapsAGrowingWindowBackAndLetsAShrinkingOneStand) {
  ui::Bitmap picture = Picture(300, 200);
  Viewer().LayoutPicture(picture);
  // Growing by 50 x 40 is undone: the client snaps back to the picture's 300 x 200.
  Viewer().SetBounds(Viewer().Left(), Viewer().Top(), Viewer().Width() + 50, Viewer().Height() + 40);
  EXPECT_EQ(Viewer().ClientWidth(), 300);
  EXPECT_EQ(Viewer().ClientHeight(), 200);
  // Shrinking by 60 stands: 300 - 60 = 240 wide, counted together with the vertical scroll bar's
  // width when the smaller window shows one.
  Viewer().SetBounds(Viewer().Left(), Viewer().Top(), Viewer().Width() - 60, Viewer().Height() - 30);
  EXPECT_EQ(Viewer().ClientWidth() + (::GetWindowLongA(Viewer().Handle(), GWL_STYLE) & WS_VSCROLL
                                          ? ::GetSystemMetrics(SM_CXVSCROLL) : 0),
            240);
}

TEST_F(LayoutTest, CentringFollowsEveryLayoutWhileTheMarkIsOn) {
  Viewer().CenterMenu->SetChecked(true);
  // A 301 x 201 picture gives odd window sizes, so the expected position uses the same integer
  // division by 2.
  ui::Bitmap picture = Picture(301, 201);
  Viewer().LayoutPicture(picture);
  EXPECT_EQ(Viewer().Left(), (1024 - Viewer().Width()) / 2);
  EXPECT_EQ(Viewer().Top(), (768 - Viewer().Height()) / 2);
  // The window is moved to the corner; a navigation update, with CurrentIndex at 0, must then
  // centre it again.
  Viewer().SetBounds(0, 0, Viewer().Width(), Viewer().Height());
  CurrentIndex = 0;
  Viewer().UpdateNavigation();
  EXPECT_EQ(Viewer().Left(), (1024 - Viewer().Width()) / 2);
}

TEST_F(LayoutTest, SizableLayoutKeepsTheWidthAndRoundsTheHeightHalfToEven) {
  Viewer().SizableMenu->SetChecked(true);
  Viewer().PicImage.SetStretch(true);
  Viewer().PicImage.SetAlignClient(true);
  ui::Bitmap picture = Picture(200, 100);
  // The picture is 2:1, so the height is width / 2. A width of 201 gives 100.5, rounded to even
  // 100; 203 gives 101.5, rounded to even 102. The client width stays as set.
  for (const auto& [clientWidth, clientHeight] : {std::pair{201, 100}, std::pair{203, 102}}) {
    Viewer().SetClientWidth(clientWidth);
    Viewer().LayoutPicture(picture);
    EXPECT_EQ(Viewer().ClientWidth(), clientWidth);
    EXPECT_EQ(Viewer().ClientHeight(), clientHeight);
  }
}

TEST_F(LayoutTest, FullScreenFitsThePictureToTheScreenCentred) {
  Viewer().FullScrMenu->SetChecked(true);
  Viewer().PicImage.SetAutoSize(false);
  struct Case {
    int width, height, left, top, fitWidth, fitHeight;
  };
  // Each case scales to fit 1024 x 768 and centres the rest. 800 x 600 scales by 1.28 and fills
  // the screen. 1000 x 500 is bound by width to 1024 x 512, so top = (768 - 512) / 2 = 128. 300 x
  // 600 is bound by height to 384 x 768, so left = (1024 - 384) / 2 = 320.
  const Case cases[] = {{800, 600, 0, 0, 1024, 768}, {1000, 500, 0, 128, 1024, 512}, {300, 600, 320, 0, 384, 768}};
  for (const auto& c : cases) {
    ui::Bitmap picture = Picture(c.width, c.height);
    picture.SetPixelFormat(ui::PixelFormat::Bits32);
    Viewer().LayoutPicture(picture);
    // The 32-bit bitmap passed in comes back 24-bit, so LayoutPicture converts the caller's own
    // bitmap.
    EXPECT_EQ(picture.Format(), ui::PixelFormat::Bits24);  // converted in place
    EXPECT_EQ(Viewer().PicImage.Left(), c.left);
    EXPECT_EQ(Viewer().PicImage.Top(), c.top);
    EXPECT_EQ(Viewer().PicImage.Width(), c.fitWidth);
    // The image's picture holds the scaled bitmap at the fitted size, not the original.
    EXPECT_EQ(Viewer().PicImage.Picture().Width(), c.fitWidth);
    EXPECT_EQ(Viewer().PicImage.Picture().Height(), c.fitHeight);
  }
}

TEST(ResampleBitmaps, ConvertsBothToTwentyFourBitsAndLeavesThemAloneWhenEmpty) {
  ui::Bitmap source = Picture(4, 3);
  source.SetPixelFormat(ui::PixelFormat::Bits32);
  ui::Bitmap destination;
  destination.SetPixelFormat(ui::PixelFormat::Bits32);
  // The destination has no size yet, so the call fails and neither bitmap's format changes.
  EXPECT_FALSE(ResampleBilinear(&destination, &source));  // width 0
  EXPECT_EQ(source.Format(), ui::PixelFormat::Bits32);
  EXPECT_EQ(destination.Format(), ui::PixelFormat::Bits32);
  // A null destination also fails.
  EXPECT_FALSE(ResampleBilinear(nullptr, &source));
  destination.SetSize(4, 3);
  ASSERT_TRUE(ResampleBilinear(&destination, &source));
  EXPECT_EQ(destination.Format(), ui::PixelFormat::Bits24);
  for (int y = 0; y < 3; ++y) {
    // Twelve bytes is one row of four 3-byte pixels; at equal sizes the destination's rows match
    // the source's byte for byte.
    EXPECT_EQ(std::memcmp(destination.ScanLine(y), source.ScanLine(y), 12), 0) << "row " << y;
  }
}

}  // namespace

// Counts the changes of the viewer window's size while it lives: each one
// repaints the whole frame, so a layout may make at most one.
class SizeChangeCounter {
 public:
  // Hooks window-procedure calls on this thread only. active_ lets the static hook reach this
  // instance, so only one counter may live at a time.
  explicit SizeChangeCounter(HWND window) : window_(window) {
    active_ = this;
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
  }
  // The hook is removed when the counter dies, so each counter counts only during its own scope.
  ~SizeChangeCounter() {
    ::UnhookWindowsHookEx(hook_);
    active_ = nullptr;
  }
  int Count() const { return count_; }

 private:
  // WH_CALLWNDPROC sees sent messages before the window procedure runs; every call goes on to the
  // next hook, whether or not it was counted.
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && active_ && call->hwnd == active_->window_ && call->message == WM_SIZE) ++active_->count_;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  HWND window_;
  HHOOK hook_ = nullptr;
  int count_ = 0;
  static inline SizeChangeCounter* active_ = nullptr;
};

// Small to small, small to one larger than the work area and back, in the
// windowed and the sizable view: one size change each, and the same window
// as before.
TEST_F(LayoutTest, EveryWindowedLayoutChangesTheWindowsSizeAtMostOnce) {
  struct Case {
    int width, height;
    bool sizable;
  };
  const Case cases[] = {{300, 200, false}, {500, 120, false}, {1500, 1200, false}, {1600, 900, false},
                        {320, 240, false}, {300, 200, true},  {200, 400, true}};
  // The window starts overhanging, so the first layout has to move it as well as size it.
  Viewer().SetBounds(900, 700, 100, 100);
  for (const Case& c : cases) {
    // Switches mode through the menu handler only when the case needs the other mode.
    if (Viewer().SizableMenu->Checked() != c.sizable) Viewer().SizableMenuClick();
    ui::Bitmap picture = Picture(c.width, c.height);
    // Made per case, so its hook covers just this layout and the messages pumped after it, and is
    // removed at the end of the iteration.
    const SizeChangeCounter counter(Viewer().Handle());
    Viewer().LayoutPicture(picture);
    // Posted messages are delivered while the hook is in, so a resize they cause is counted too.
    PumpMessages();
    EXPECT_LE(counter.Count(), 1) << c.width << " x " << c.height << (c.sizable ? " sizable" : "");
    EXPECT_GE(Viewer().Left(), 0);
    EXPECT_LE(Viewer().Left() + Viewer().Width(), 1024);
    EXPECT_LE(Viewer().Top() + Viewer().Height(), 768);
    // The condition picks the three small windowed cases; the large ones get scroll bars instead
    // of an exact fit.
    if (!c.sizable && c.width < 900 && c.height < 700) {
      EXPECT_EQ(Viewer().ClientWidth(), c.width);
      EXPECT_EQ(Viewer().ClientHeight(), c.height);
    }
  }
}
