// Keys, clicks and drops that arrive while a plug-in runs a message loop of
// its own in the middle of a load (as plug-ins with a progress or password
// dialog do): none of them may start a second load inside the first.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "LoadingFixture.h"
#include "UserInput.h"

using namespace testing_support;
using namespace plugin_testing;
using namespace loading_testing;

namespace {

class InputDuringLoadTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    p0_ = File("p0.bmp", Bmp24(20, 20, "\0\0\0"));
    archive_ = ThreeMemberArchive("m.arc");
    q_ = File("q.bmp", Bmp24(30, 20, "\0\0\0"));
    Drop({p0_, archive_, q_});
    ::SetForegroundWindow(Viewer().Handle());
    ::SetFocus(Viewer().Handle());
  }
  std::vector<std::string> Expanded() {
    return {p0_, "Arc0[x.tpic]" + archive_, "Arc1[y.tpic]" + archive_, "Arc2[z.tpic]" + archive_, q_};
  }
  // Lets the input that waited for the load, and what it starts, be handled.
  void Settle() {
    for (int i = 0; i < 30; ++i) {
      PumpMessages();
      ::Sleep(10);
    }
  }

  std::string p0_, archive_, q_;
};

TEST_F(InputDuringLoadTest, ArrowKeysPressedWhileAnArchiveIsListedStepThroughItsMembersAfterwards) {
  PluginControl("tarc.spi").listingLoopMs = 1500;
  // The first Right reaches the archive; the others arrive during its listing.
  TypeKeys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT});
  Settle();
  EXPECT_EQ(Entries(), Expanded());
  EXPECT_EQ(Mirror(), (std::vector<std::string>{"p0.bmp", "x.tpic", "y.tpic", "z.tpic", "q.bmp"}));
  EXPECT_EQ(FileCount, 5);
  EXPECT_EQ(CurrentIndex, 2);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [y.tpic : 3/5]");
  EXPECT_EQ(Control().FNameCmbBox.ItemIndex(), 2);
  EXPECT_EQ(TempFiles(), 0);
}

// A key held through a plug-in's own message loop: its repeats reach the
// viewer one by one inside the load, and afterwards it steps once, as if the
// repeats had waited in the queue behind one picture. A fresh press still counts.
TEST_F(InputDuringLoadTest, AKeyHeldWhileAnArchiveIsListedStepsOnceAfterwards) {
  constexpr LPARAM kRepeat = LPARAM{1} << 30;
  PluginControl("tarc.spi").listingLoopMs = 800;
  // The first press reaches the archive; the repeats arrive during its listing.
  ::PostMessageA(Viewer().Handle(), WM_KEYDOWN, VK_RIGHT, 1);
  for (int i = 0; i < 10; ++i) ::PostMessageA(Viewer().Handle(), WM_KEYDOWN, VK_RIGHT, kRepeat | 1);
  Settle();
  EXPECT_EQ(Entries(), Expanded());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [y.tpic : 3/5]");

  // A fresh press during a member's load is a step of its own afterwards,
  // and the repeats of its holding merge into it.
  Viewer().PrevMenuClick();
  ASSERT_EQ(Viewer().Caption(), "Pixolet [x.tpic : 2/5]");
  PluginControl("tarc.spi").listingLoopMs = 800;
  ::PostMessageA(Viewer().Handle(), WM_KEYDOWN, VK_RIGHT, 1);  // steps to y, whose listing runs the loop
  ::PostMessageA(Viewer().Handle(), WM_KEYUP, VK_RIGHT, LPARAM{3} << 30 | 1);
  ::PostMessageA(Viewer().Handle(), WM_KEYDOWN, VK_RIGHT, 1);
  for (int i = 0; i < 5; ++i) ::PostMessageA(Viewer().Handle(), WM_KEYDOWN, VK_RIGHT, kRepeat | 1);
  Settle();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [z.tpic : 4/5]");
}

// A plug-in's own loop hands keys straight to the focused window; shortcuts
// typed there still count: Ctrl+N steps on once the listing is over, and the
// popup menu's digit keys are refused (the file stays where it is).
TEST_F(InputDuringLoadTest, ShortcutsTypedWhileAnArchiveIsListedAreNotLost) {
  PluginControl("tarc.spi").listingLoopMs = 1500;
  QueueKeys({VK_RIGHT});  // reaches the archive
  QueueChord({VK_CONTROL, 'N'});
  QueueKeys({'3'});
  Settle();
  EXPECT_EQ(Entries(), Expanded());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [y.tpic : 3/5]");
  EXPECT_EQ(::GetFileAttributesA(archive_.c_str()) != INVALID_FILE_ATTRIBUTES, true);
}

// The member's decode is a nested load; the next entry, an ordinary archive,
// must not be taken for an archive inside an archive.
TEST_F(InputDuringLoadTest, AKeyPressedWhileAMemberIsDecodedExpandsTheNextArchiveAfterwards) {
  const std::string second = File("n.tarc", ArchiveFile({{"w.tpic", SmallPictureFile()}}));
  Drop({archive_, second});
  ASSERT_EQ(Viewer().Caption(), "Pixolet [x.tpic : 1/4]");
  Viewer().NextMenuClick();
  Viewer().NextMenuClick();
  PluginControl("tpic.spi").decodingLoopMs = 800;
  // Left shows y; both Rights arrive while y is decoded.
  TypeKeys({VK_LEFT, VK_RIGHT, VK_RIGHT});
  Settle();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [w.tpic : 4/4]");
  EXPECT_EQ(Entries().back(), "Arc0[w.tpic]" + second);
}

TEST_F(InputDuringLoadTest, ADropDuringALoadIsReleasedAndTakenInWhenTheLoadIsOver) {
  const std::string r = File("r.bmp", Bmp24(40, 20, "\0\0\0"));
  Control().Show();
  PumpMessages();
  PluginControl("tarc.spi").listingLoopMs = 500;
  const HDROP drop = QueueDropAt(ScreenPoint(Control().Handle(), 4, 4), {r});
  ASSERT_NE(drop, nullptr);
  Viewer().NextMenu->Click();
  // The archive's listing ended undisturbed, then the drop was taken in.
  EXPECT_EQ(::GlobalSize(drop), 0u);
  Settle();
  EXPECT_EQ(Entries(), (std::vector<std::string>{r}));
  EXPECT_EQ(Viewer().Caption(), "Pixolet [r.bmp : 1/1]");
}

// A double click on the picture during the listing steps on from the first
// member once the listing is over, never from the entry that was current.
TEST_F(InputDuringLoadTest, ADoubleClickDuringAListingStepsOnAfterwards) {
  const POINT picture = CentreOf(Viewer().PicImage.Handle());
  PluginControl("tarc.spi").listingLoopMs = 800;
  QueueClickAt(picture);
  QueueClickAt(picture);
  Viewer().NextMenu->Click();
  Settle();
  EXPECT_EQ(Entries(), Expanded());
  EXPECT_EQ(CurrentIndex, 2);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [y.tpic : 3/5]");
}

// A choice in the drop-down list names an entry of a list that is changing:
// it is refused, and the list shows the entry that the load ends on.
TEST_F(InputDuringLoadTest, AChoiceInTheListDuringALoadIsRefused) {
  PluginControl("tarc.spi").listingLoopMs = 500;
  Control().FNameCmbBox.SetItemIndex(2);  // q.bmp, as the user picks it
  ::PostMessageA(Control().Handle(), WM_COMMAND,
                 MAKEWPARAM(::GetDlgCtrlID(Control().FNameCmbBox.Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Control().FNameCmbBox.Handle()));
  Viewer().NextMenu->Click();
  Settle();
  EXPECT_EQ(Entries(), Expanded());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [x.tpic : 2/5]");
  EXPECT_EQ(Control().FNameCmbBox.ItemIndex(), 1);
}

// Whatever entry is current when the listing comes back, the archive's own
// entry is the one its members replace.
TEST_F(InputDuringLoadTest, AnArchivesMembersReplaceItsOwnEntryNeverANeighbour) {
  CurrentIndex = 2;
  Viewer().LoadPicture(archive_);
  EXPECT_EQ(Entries(), Expanded());
  EXPECT_EQ(CurrentIndex, 1);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [x.tpic : 2/5]");
}

// The recycle button acts on the current entry, which the picture on screen
// does not show yet during a load: it is refused, and the archive stays.
TEST_F(InputDuringLoadTest, TheRecycleButtonIsRefusedDuringALoad) {
  Control().OptBtnClick();
  Control().Show();
  PumpMessages();
  PluginControl("tarc.spi").listingLoopMs = 500;
  QueueClickAt(CentreOf(Control().MoveBtn.Handle()));
  Viewer().NextMenu->Click();
  Settle();
  EXPECT_TRUE(program_.dialogs.fileOperations.empty());
  EXPECT_TRUE(FileExists(archive_));
  EXPECT_EQ(Entries(), Expanded());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [x.tpic : 2/5]");
  // Once the load is over the button works again.
  ClickAt(CentreOf(Control().MoveBtn.Handle()));
  EXPECT_EQ(program_.dialogs.fileOperations.size(), 0u);  // a member names no file of its own
  Viewer().PrevMenu->Click();
  ClickAt(CentreOf(Control().MoveBtn.Handle()));
  ASSERT_EQ(program_.dialogs.fileOperations.size(), 1u);
  EXPECT_EQ(program_.dialogs.fileOperations[0].from, p0_ + std::string(2, '\0'));
}

// The slide show's button clicked while a tick's own load runs.
class ShowDuringLoadTest : public InputDuringLoadTest {
 protected:
  void SetUp() override {
    InputDuringLoadTest::SetUp();
    Drop({File("a.tpic", SmallPictureFile()), File("b.tpic", SmallPictureFile()), File("c.tpic", SmallPictureFile())});
    Control().OptBtnClick();
    Control().Show();
    PumpMessages();
  }
  bool Running() {
    const bool checked = Viewer().SlideShowMenu->Checked();
    EXPECT_EQ(Control().SlideShowBtn.Caption(), checked ? "Stop" : "Start");
    EXPECT_EQ(Viewer().Timer.Enabled(), checked);
    return checked;
  }
  // The slide-show button clicked during the next picture's decode.
  void ClickTheButtonDuringTheNextLoad(const std::function<void()>& load) {
    PluginControl("tpic.spi").decodingLoopMs = 600;
    QueueClickAt(CentreOf(Control().SlideShowBtn.Handle()));
    load();
    Settle();
  }
};

TEST_F(ShowDuringLoadTest, StoppedDuringTheLastTicksLoadTheShowStaysStopped) {
  Viewer().NextMenuClick();
  Viewer().SlideShowMenuClick();
  ASSERT_TRUE(Running());
  ClickTheButtonDuringTheNextLoad([&] { Viewer().TimerTimer(); });
  EXPECT_EQ(Viewer().Caption(), "Pixolet [c.tpic : 3/3]");
  EXPECT_FALSE(Running());
}

bool timerOnDuringLoad = false;

// Looks at the show's timer while the plug-in's loop runs, after the click.
void CALLBACK ProbeTheShowsTimer(HWND, UINT, UINT_PTR id, DWORD) {
  timerOnDuringLoad = ViewerForm->LoadInProgress() && ViewerForm->Timer.Enabled();
  ::KillTimer(nullptr, id);
}

// The timer of a show started during a load starts when the load is over.
TEST_F(ShowDuringLoadTest, StartedDuringALoadTheTimerWaitsForItsEnd) {
  timerOnDuringLoad = false;
  const UINT_PTR probe = ::SetTimer(nullptr, 0, 300, ProbeTheShowsTimer);
  ClickTheButtonDuringTheNextLoad([&] { Viewer().NextMenuClick(); });
  ::KillTimer(nullptr, probe);
  EXPECT_FALSE(timerOnDuringLoad);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [b.tpic : 2/3]");
  EXPECT_TRUE(Running());
}

}  // namespace
