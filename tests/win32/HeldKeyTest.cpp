// A held arrow key as the keyboard gives it: a first press, auto-repeats with
// the previous-state bit, and a release, all waiting in the queue while a
// picture loads. The viewer must end on the entry it reached, with no backlog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "UserInput.h"
#include "core/SjisText.h"

using namespace testing_support;

namespace {

constexpr LPARAM kRepeat = LPARAM{1} << 30;
constexpr LPARAM kReleased = (LPARAM{1} << 31) | kRepeat;

class HeldKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.Start();
    // Each picture a different width, so that the window shows which one is up.
    for (int i = 0; i < 8; ++i) {
      paths_.push_back(files_ / ("P" + std::to_string(i) + ".bmp"));
      WriteFileBytes(paths_.back(), PatternBmp(200 + 10 * i, 100));
    }
    program_.viewer->WMDropFiles(MakeDrop({files_.Path()}));
    PumpMessages();
  }
  TViewerForm& Viewer() { return *program_.viewer; }
  HWND Target() { return Viewer().Handle(); }
  void Post(UINT msg, WORD key, LPARAM flags) { ::PostMessageA(Target(), msg, key, flags | 1); }
  // The entry shown whole: its picture in the window, its name in the caption.
  void ExpectShown(int index) {
    EXPECT_EQ(CurrentIndex, index);
    EXPECT_EQ(Viewer().PicImage.Picture().Width(), 200 + 10 * index);
    EXPECT_EQ(Viewer().ClientWidth(), 200 + 10 * index);
    EXPECT_NE(Viewer().Caption().find(sjis::FileNamePart(paths_[index])), std::string::npos) << Viewer().Caption();
  }
  bool KeyMessagesWaiting() {
    MSG msg;
    return ::PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) != FALSE;
  }

  ProgramFixture program_;
  TempDir files_;
  std::vector<std::string> paths_;
};

TEST_F(HeldKeyTest, RepeatsQueuedDuringALoadAreMergedIntoIt) {
  struct Burst {
    const char* what;
    WORD key;
    int start;
    std::vector<int> presses;  // repeats after each fresh press, each press then released
    int ends;
  };
  const Burst bursts[] = {
      {"one press held through nine repeats", VK_RIGHT, 0, {9}, 1},
      {"Up held", VK_UP, 2, {20}, 3},
      {"Left held", VK_LEFT, 5, {6}, 4},
      {"two presses, each held", VK_RIGHT, 1, {5, 5}, 3},
      {"three taps without repeats", VK_DOWN, 6, {0, 0, 0}, 3},
      {"held at the end of the list", VK_RIGHT, 6, {12}, 7},
  };
  for (const Burst& b : bursts) {
    SCOPED_TRACE(b.what);
    Viewer().ShowEntry(b.start);
    PumpMessages();
    for (const int repeats : b.presses) {
      Post(WM_KEYDOWN, b.key, 0);
      for (int i = 0; i < repeats; ++i) Post(WM_KEYDOWN, b.key, kRepeat);
      Post(WM_KEYUP, b.key, kReleased);
    }
    PumpMessages();
    EXPECT_FALSE(KeyMessagesWaiting());
    ExpectShown(b.ends);
  }
}

// Repeats without their first press (it was handled before the load began)
// are all merged into the step that is under way.
TEST_F(HeldKeyTest, RepeatsAloneStepOnceAndAnotherKeyEndsTheMerge) {
  for (int i = 0; i < 10; ++i) Post(WM_KEYDOWN, VK_RIGHT, kRepeat);
  Post(WM_KEYDOWN, VK_LEFT, 0);
  Post(WM_KEYUP, VK_LEFT, kReleased);
  for (int i = 0; i < 4; ++i) Post(WM_KEYDOWN, VK_RIGHT, kRepeat);
  Post(WM_KEYUP, VK_RIGHT, kReleased);
  PumpMessages();
  // Right, then Left back, then Right once more.
  ExpectShown(1);
  EXPECT_FALSE(KeyMessagesWaiting());
}

// The same through the window system's own input: key-downs of a key that is
// already down arrive as repeats.
TEST_F(HeldKeyTest, AHeldKeyFromTheKeyboardEndsOnTheEntryItReached) {
  ::SetForegroundWindow(Viewer().Handle());
  ::SetFocus(Viewer().Handle());
  std::vector<INPUT> inputs;
  for (int i = 0; i < 12; ++i) {
    INPUT down{INPUT_KEYBOARD};
    down.ki.wVk = VK_RIGHT;
    inputs.push_back(down);
  }
  INPUT up{INPUT_KEYBOARD};
  up.ki.wVk = VK_RIGHT;
  up.ki.dwFlags = KEYEVENTF_KEYUP;
  inputs.push_back(up);
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  for (int i = 0; i < 30; ++i) {
    PumpMessages();
    ::Sleep(10);
  }
  EXPECT_FALSE(KeyMessagesWaiting());
  ExpectShown(1);
}

}  // namespace
