// The viewer's loading of list entries and its three intakes, with the test
// plug-ins in the program's plug-in folder and real BMP and JPEG files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LoadingFixture.h"
#include "UserInput.h"

using namespace testing_support;
using namespace plugin_testing;
using namespace loading_testing;

namespace {

// The BMP and the JPEG are decoded without the picture plug-in, whose call count stays 0. The
// client area takes the first picture's 230 by 20 size.
TEST_F(LoadingTest, DroppedBmpAndJpegShowTheFirstNativelyAtItsOwnSize) {
  const std::string bmp = File("p.bmp", Bmp24(230, 20, "\x10\x20\x30"));
  const std::string jpeg = File("photo.JPG", ReadFileBytes(SamplePicture("01-sunset.jpg")));
  Drop({bmp, jpeg});
  EXPECT_EQ(Entries(), (std::vector<std::string>{bmp, jpeg}));
  EXPECT_EQ(Mirror(), (std::vector<std::string>{"p.bmp", "photo.JPG"}));
  EXPECT_EQ(Viewer().Caption(), "Pixolet [p.bmp : 1/2]");
  EXPECT_EQ(Control().Caption(), "ｺﾝﾄﾛｰﾙ [1/2]");
  EXPECT_EQ(Viewer().SourceBitmap.Width(), 230);
  EXPECT_EQ(Viewer().SourceBitmap.Format(), ui::PixelFormat::Bits24);
  EXPECT_EQ(Viewer().ClientWidth(), 230);
  EXPECT_EQ(Viewer().ClientHeight(), 20);
  EXPECT_EQ(::GetForegroundWindow(), Viewer().Handle());
  EXPECT_EQ(PluginControl("tpic.spi").getPictureCalls, 0u);

  Viewer().NextMenu->Click();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [photo.JPG : 2/2]");
  // 800 by 600 is the sample JPEG's own size. On the last entry Next is disabled and Prev enabled.
  EXPECT_EQ(Viewer().SourceBitmap.Width(), 800);
  EXPECT_EQ(Viewer().SourceBitmap.Height(), 600);
  EXPECT_FALSE(Viewer().NextMenu->Enabled());
  EXPECT_TRUE(Viewer().PrevMenu->Enabled());
}

TEST_F(LoadingTest, APluginPictureReplacesAOneBitPictureByAFresh24BitOne) {
  // The first entry is a 1-bit BMP, so SourceBitmap starts in 1-bit format; the plug-in's colour
  // picture must come out 24-bit, not drawn into that format.
  Drop({File("one.bmp", Bmp1()), File("two.tpic", SmallPictureFile())});
  EXPECT_EQ(Viewer().SourceBitmap.Format(), ui::PixelFormat::Bits1);
  Viewer().NextMenu->Click();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [two.tpic : 2/2]");
  ASSERT_EQ(Viewer().SourceBitmap.Format(), ui::PixelFormat::Bits24);
  // Top row green then white: a colour, not black and white.
  const uint8_t* top = Viewer().SourceBitmap.ScanLine(0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(top), 6), std::string("\x00\xFF\x00\xFF\xFF\xFF", 6));
}

TEST_F(LoadingTest, WhatCannotBeShownShowsTheErrorPictureAndTheListStaysUsable) {
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
  };
  const Case cases[] = {
      {"no plug-in knows it", "notes.txt", "plain text"},
      {"a damaged BMP no plug-in takes", "broken.bmp", "BM\x10\0\0\0"},
      {"an icon goes to the plug-ins", "app.ico", std::string("\0\0\1\0\1\0", 6)},
  };
  // Each case drops a fresh two-entry list, so the unshowable file is always entry 1 of 2.
  // Stepping to ok.bmp shows Next still works after the error picture.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drop({File(c.name, c.bytes), File("ok.bmp", Bmp24(4, 4, "\1\2\3"))});
    EXPECT_TRUE(ShowsErrorPicture());
    EXPECT_EQ(Viewer().Caption(), "Pixolet [Error!! " + c.name + " : 1/2]");
    EXPECT_EQ(Viewer().ClientWidth(), 285);
    ASSERT_TRUE(Viewer().NextMenu->Enabled());
    Viewer().NextMenu->Click();
    EXPECT_EQ(Viewer().Caption(), "Pixolet [ok.bmp : 2/2]");
  }
}

TEST_F(LoadingTest, APluginDecodeErrorShowsTheErrorPicture) {
  // The plug-in answers 2 from both its file and its memory mode, so neither route gives a
  // picture.
  PluginControl("tpic.spi").fileModeResult = 2;
  PluginControl("tpic.spi").memoryModeResult = 2;
  Drop({File("bad.tpic", SmallPictureFile())});
  EXPECT_TRUE(ShowsErrorPicture());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [Error!! bad.tpic : 1/1]");
}

TEST_F(LoadingTest, AnArchiveIsReplacedByItsMembersAndEachMemberIsExtractedAndRemoved) {
  const std::string archive = ThreeMemberArchive("a.tarc");
  Drop({archive});
  // Each member's entry is 'Arc', its index, its name in brackets, then the archive's full path;
  // the control window shows only the names.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Arc0[x.tpic]" + archive, "Arc1[y.tpic]" + archive,
                                                 "Arc2[z.tpic]" + archive}));
  EXPECT_EQ(Mirror(), (std::vector<std::string>{"x.tpic", "y.tpic", "z.tpic"}));
  EXPECT_EQ(FileCount, 3);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [x.tpic : 1/3]");
  EXPECT_EQ(Control().Caption(), "ｺﾝﾄﾛｰﾙ [1/3]");
  EXPECT_EQ(Viewer().SourceBitmap.Width(), 2);
  // The member shown has been extracted and its temp file already removed.
  EXPECT_EQ(TempFiles(), 0);

  Viewer().NextMenu->Click();
  Viewer().NextMenu->Click();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [z.tpic : 3/3]");
  EXPECT_EQ(Viewer().SourceBitmap.Width(), 3);
  EXPECT_EQ(FileCount, 3);
  EXPECT_EQ(TempFiles(), 0);
}

TEST_F(LoadingTest, AnArchiveInTheMiddleOfTheListExpandsWhenItIsReached) {
  const std::string p = File("p.bmp", Bmp24(2, 2, "\0\0\0"));
  const std::string archive = ThreeMemberArchive("a.tarc");
  const std::string q = File("q.bmp", Bmp24(2, 2, "\0\0\0"));
  Drop({p, archive, q});
  EXPECT_EQ(FileCount, 3);
  // Reaching the archive replaces its one entry by three: FileCount goes from 3 to 5, and index 1
  // now names the first member.
  Viewer().NextMenu->Click();
  EXPECT_EQ(Entries(), (std::vector<std::string>{p, "Arc0[x.tpic]" + archive, "Arc1[y.tpic]" + archive,
                                                 "Arc2[z.tpic]" + archive, q}));
  EXPECT_EQ(Mirror(), (std::vector<std::string>{"p.bmp", "x.tpic", "y.tpic", "z.tpic", "q.bmp"}));
  EXPECT_EQ(FileCount, 5);
  EXPECT_EQ(CurrentIndex, 1);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [x.tpic : 2/5]");
  Viewer().PrevMenu->Click();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [p.bmp : 1/5]");
}

TEST_F(LoadingTest, AMemberWhoseNameHoldsABracketIsShown) {
  // The archive's own folder holds a "]" too, so only a file check tells the parts apart.
  const std::string folder = files_ / "set]2";
  ::CreateDirectoryA(folder.c_str(), nullptr);
  const std::string archive = folder + "\\a.tarc";
  WriteFileBytes(archive, ArchiveFile({{"x].tpic", SmallPictureFile()}, {"y.tpic", SmallPictureFile()}}));
  Drop({archive});
  EXPECT_EQ(Entries().front(), "Arc0[x].tpic]" + archive);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [x].tpic : 1/2]");
  Viewer().NextMenu->Click();
  // Stepping away and back loads the member again from its entry, so the entry must still split
  // into member and archive correctly.
  Viewer().PrevMenu->Click();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [x].tpic : 1/2]");
  EXPECT_EQ(Viewer().SourceBitmap.Width(), 2);
}

TEST_F(LoadingTest, AListingThatFailsOrIsEmptyLeavesTheArchiveOneEntry) {
  struct Case {
    const char* what;
    int32_t listResult;  // steers GetArchiveInfo
    std::string bytes;
  };
  const Case cases[] = {
      {"listing refused", -1, ArchiveFile({{"x.tpic", SmallPictureFile()}})},
      {"no members", 0, ArchiveFile({})},
  };
  // A listing of another archive first, so that stale rows would be there to misuse.
  Drop({ThreeMemberArchive("other.tarc")});
  // Each case drops a new a.tarc before q.bmp; the archive must stay one entry with the error
  // picture. fileModeResult is put back to 0 so the next case starts with listings allowed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string archive = File("a.tarc", c.bytes);
    const std::string q = File("q.bmp", Bmp24(2, 2, "\0\0\0"));
    PluginControl("tarc.spi").fileModeResult = c.listResult;
    Drop({archive, q});
    EXPECT_EQ(Entries(), (std::vector<std::string>{archive, q}));
    EXPECT_EQ(FileCount, 2);
    EXPECT_TRUE(ShowsErrorPicture());
    EXPECT_EQ(Viewer().Caption(), "Pixolet [Error!! a.tarc : 1/2]");
    PluginControl("tarc.spi").fileModeResult = 0;
  }
}

TEST_F(LoadingTest, AMemberThatCannotBeExtractedOrDecodedShowsTheErrorPictureAndLeavesNothing) {
  const std::string archive = ThreeMemberArchive("a.tarc");
  // Extraction fails both to memory and to the folder, so the first member shows the error picture
  // under the archive's name, while the list keeps all three members.
  PluginControl("tarc.spi").toMemoryResult = 5;
  PluginControl("tarc.spi").toFolderResult = 5;
  Drop({archive});
  EXPECT_EQ(FileCount, 3);
  EXPECT_TRUE(ShowsErrorPicture());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [Error!! a.tarc : 1/3]");
  PluginControl("tarc.spi").toMemoryResult = 0;
  PluginControl("tarc.spi").toFolderResult = 0;

  // The picture plug-in crashes on the extracted member.
  PluginControl("tpic.spi").faultPlaces = kInGetPictureFromFile | kInGetPictureFromMemory;
  PluginControl("tpic.spi").faultKind = kAccessViolation;
  // The fault is raised inside the plug-in; the viewer still shows the error picture under the
  // member's name and leaves no extracted file behind.
  Viewer().NextMenu->Click();
  EXPECT_TRUE(ShowsErrorPicture());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [Error!! y.tpic : 2/3]");
  EXPECT_EQ(TempFiles(), 0);

  PluginControl("tpic.spi").faultPlaces = 0;
  Viewer().NextMenu->Click();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [z.tpic : 3/3]");
  EXPECT_EQ(TempFiles(), 0);
}

// Only memory output fails here, so that the disk output is what is tried.
TEST_F(LoadingTest, ADiskExtractionThatFailsOrWritesAnotherNameLeavesNothingAndNamesTheArchive) {
  struct Case {
    const char* what;
    bool partial;
    const char* suffix;
    int32_t result;
  };
  const Case cases[] = {
      {"part of the member written, then an error", true, "", 5},
      {"part written under another name, then an error", true, ".part", 5},
      {"success answered, the member written under another name", false, ".other", 0},
  };
  const std::string archive = ThreeMemberArchive("a.tarc");
  // Memory output answers 5 each time, so the folder output is tried next; the two calls counted
  // per drop are these two, in that order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPluginControl& plugin = PluginControl("tarc.spi");
    plugin.toMemoryResult = 5;
    plugin.toFolderPartial = c.partial;
    std::strcpy(plugin.toFolderSuffix, c.suffix);
    plugin.toFolderResult = c.result;
    const uint32_t calls = plugin.getFileCalls;
    Drop({archive});
    EXPECT_EQ(plugin.getFileCalls, calls + 2) << "memory, then folder";
    EXPECT_TRUE(ShowsErrorPicture());
    EXPECT_EQ(Viewer().Caption(), "Pixolet [Error!! a.tarc : 1/3]");
    EXPECT_EQ(TempFiles(), 0);
  }
}

// Cut to the system's 259 characters, such a path would name another file:
// here one that exists.
TEST_F(LoadingTest, ADroppedPathOfTheSystemsLimitOrLongerIsSkippedAndTheLogSaysWhich) {
  // The log is turned on so the output window's list can be searched for the skipped path.
  DebugEnabled = true;
  const std::string prefix = files_ / "";
  // The name's length makes the full path exactly MAX_PATH - 1, 259 characters; tooLong adds
  // '.bmp', giving 263.
  const std::string cut = File(std::string(MAX_PATH - 1 - prefix.size(), 'c'), Bmp24(200, 10, "\x10\x20\x30"));
  ASSERT_EQ(cut.size(), size_t(MAX_PATH - 1));
  const std::string tooLong = cut + ".bmp";
  const std::string b = File("b.bmp", Bmp24(210, 10, "\x30\x20\x10"));
  Drop({tooLong, b});
  // Only b.bmp is taken in; the existing 259-character file must not stand in for the longer path.
  EXPECT_EQ(Entries(), (std::vector<std::string>{b}));
  EXPECT_EQ(Viewer().Caption(), "Pixolet [b.bmp : 1/1]");
  bool logged = false;
  for (int i = 0; i < program_.output->OutputListBox.Count(); ++i) {
    logged |= program_.output->OutputListBox.Item(i).find(tooLong) != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST_F(LoadingTest, AnEmptyFolderDroppedShowsNoFileWithTheFileCommandsEnabled) {
  const std::string empty = files_ / "empty";
  ::CreateDirectoryA(empty.c_str(), nullptr);
  // A folder with no files gives zero entries, yet full screen and save stay enabled while Next
  // and Prev do not.
  Drop({empty});
  EXPECT_EQ(FileCount, 0);
  EXPECT_TRUE(ShowsErrorPicture());
  EXPECT_EQ(Viewer().Caption(), "Pixolet [Error!! No File : 1/0]");
  EXPECT_TRUE(Viewer().FullScrMenu->Enabled());
  EXPECT_TRUE(Viewer().SaveBmpMenu->Enabled());
  EXPECT_FALSE(Viewer().NextMenu->Enabled());
  EXPECT_FALSE(Viewer().PrevMenu->Enabled());
}

TEST_F(LoadingTest, TheOpenDialogTakesFilesInAndACancelOnlyLaysOutAgain) {
  const std::string a = File("a.bmp", Bmp24(240, 10, "\0\0\xFF"));
  const std::string b = File("b.bmp", Bmp24(250, 10, "\0\xFF\0"));
  // One queued answer of two files; the fake dialog also records the options it was asked with.
  program_.dialogs.openAnswers.push_back({a, b});
  ::SetCurrentDirectoryA(files_.Path().c_str());
  Viewer().OpenMenu->Click();
  ASSERT_EQ(program_.dialogs.openRequests.size(), 1u);
  const ui::FileDialogOptions& asked = program_.dialogs.openRequests[0];
  EXPECT_TRUE(asked.multiSelect);
  EXPECT_EQ(asked.filterIndex, 1);
  EXPECT_TRUE(asked.filter.starts_with("すべてのﾌｧｲﾙ (*.*)|*.*|すべてのｸﾞﾗﾌｨｯｸﾌｧｲﾙ |*.bmp;"));
  EXPECT_TRUE(asked.filter.ends_with("|ﾒﾀﾌｧｲﾙ (*.wmf)|*.wmf"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(Viewer().Caption(), "Pixolet [a.bmp : 1/2]");
  EXPECT_EQ(Viewer().OpenDialog.initialDir, files_.Path());
  char current[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, current);
  // After the open the program's temp folder is current again, while the dialog keeps the folder
  // that was current when it opened.
  EXPECT_STRCASEEQ(current, program_.Path("temp").c_str());

  // Cancelled: the list and the picture stay, the window is laid out again.
  Viewer().SetClientWidth(10);
  // No second answer is queued, so this open is cancelled, and the client width set to 10 goes
  // back to the picture's 240.
  Viewer().OpenMenu->Click();
  EXPECT_EQ(Entries(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(Viewer().Caption(), "Pixolet [a.bmp : 1/2]");
  EXPECT_EQ(Viewer().ClientWidth(), 240);
}

TEST_F(LoadingTest, DoubleClicksAndArrowKeysStepWithinTheList) {
  Drop({File("1.bmp", Bmp24(2, 2, "\0\0\0")), File("2.bmp", Bmp24(3, 2, "\0\0\0"))});
  ::SendMessageA(Viewer().PicImage.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(CurrentIndex, 1);
  // On the last entry a double click does not wrap, and Up only hides the pointer.
  ::SendMessageA(Viewer().Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 1));
  ui::Application::Get().SetCursor(ui::CursorOverride::Arrow);
  ::SendMessageA(Viewer().Handle(), WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(CurrentIndex, 1);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [2.bmp : 2/2]");
  EXPECT_EQ(ui::Application::Get().Cursor(), ui::CursorOverride::Hidden);
  ::SendMessageA(Viewer().Handle(), WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(CurrentIndex, 0);
  ::SendMessageA(Viewer().Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(CurrentIndex, 1);
  // No double click steps while a selection is being dragged.
  Viewer().PrevMenu->Click();
  // MouseMode 2 is the dragging case the comment above names; it is set back to 1 afterwards.
  Viewer().MouseMode = 2;
  Viewer().PicImageDblClick();
  EXPECT_EQ(CurrentIndex, 0);
  Viewer().MouseMode = 1;
}

// Dropped on the list, the files reach the control window, which registered
// for drops, and replace the list; the drop is released.
TEST_F(LoadingTest, ADropOnTheControlWindowReplacesTheList) {
  Drop({File("1.bmp", Bmp24(2, 2, "\0\0\0"))});
  const std::string two = File("2.bmp", Bmp24(3, 2, "\0\0\0"));
  Control().Show();
  PumpMessages();
  // The drop is queued at the control window's combo box, and PumpMessages lets it be handled; a
  // GlobalSize of 0 afterwards shows its memory was released.
  const HDROP drop = QueueDropAt(CentreOf(Control().FNameCmbBox.Handle()), {two});
  ASSERT_NE(drop, nullptr);
  PumpMessages();
  EXPECT_EQ(Entries(), (std::vector<std::string>{two}));
  EXPECT_EQ(Viewer().Caption(), "Pixolet [2.bmp : 1/1]");
  EXPECT_EQ(::GlobalSize(drop), 0u);
}

// The temp folder cannot be made current: the error is reported, and the new
// list's caption, picture and navigation replace the old list's.
TEST_F(LoadingTest, AnOpenWhoseTempFolderCannotBeMadeCurrentShowsTheNewList) {
  Drop({File("1.bmp", Bmp24(2, 2, "\0\0\0")), File("2.bmp", Bmp24(3, 2, "\0\0\0"))});
  const std::string a = File("a.bmp", Bmp24(240, 10, "\0\0\xFF"));
  ::SetCurrentDirectoryA(files_.Path().c_str());
  // A plain file named temp stands where the folder should be, so it cannot be made current; after
  // the open it is swapped back for a folder.
  RemoveTree(program_.Path("temp"));
  WriteFileBytes(program_.Path("temp"), "not a folder");
  program_.dialogs.openAnswers.push_back({a});
  PressKey(Viewer().Handle(), 'O', true);
  ::DeleteFileA(program_.Path("temp").c_str());
  ::CreateDirectoryA(program_.Path("temp").c_str(), nullptr);
  // Exactly one message is shown, and it names the temp folder.
  ASSERT_EQ(program_.dialogs.messages.size(), 1u);
  EXPECT_NE(program_.dialogs.messages[0].text.find(program_.Path("temp")), std::string::npos);
  EXPECT_EQ(Entries(), (std::vector<std::string>{a}));
  // The new list replaces the old one even though the new entry's picture could not be shown, so
  // Next and Prev reflect its single entry.
  EXPECT_EQ(Viewer().Caption(), "Pixolet [Error!! a.bmp : 1/1]");
  EXPECT_EQ(Control().Caption(), "ｺﾝﾄﾛｰﾙ [1/1]");
  EXPECT_TRUE(ShowsErrorPicture());
  EXPECT_FALSE(Viewer().NextMenu->Enabled());
  EXPECT_FALSE(Viewer().PrevMenu->Enabled());
}

// The command line is read while the window is made, before the temp folder
// becomes the current one.
class CommandLineTest : public ::testing::Test {
 protected:
  // The current folder is saved and then set to files_, so relative arguments resolve there while
  // the program is being made.
  void Start(const std::vector<std::string>& arguments) {
    ::GetCurrentDirectoryA(MAX_PATH, startFolder_);
    ::SetCurrentDirectoryA(files_.Path().c_str());
    program_ = std::make_unique<ProgramFixture>(std::nullopt, std::string(), arguments);
    program_->Start();
  }
  void TearDown() override {
    program_.reset();
    ::SetCurrentDirectoryA(startFolder_);  // the folder can go only when no longer current
  }

  char startFolder_[MAX_PATH] = {};
  TempDir files_;
  std::unique_ptr<ProgramFixture> program_;
};

TEST_F(CommandLineTest, RelativePathsMeanTheFolderTheProgramWasStartedFrom) {
  WriteFileBytes(files_ / "p.bmp", Bmp24(160, 40, "\x80\x80\x80"));
  WriteFileBytes(files_ / "Archive.bmp", Bmp24(7, 5, "\x80\x80\x80"));
  Start({"p.bmp", "Archive.bmp"});
  TViewerForm& viewer = *program_->viewer;
  ASSERT_EQ(viewer.FNameListBox.Count(), 2);
  // Relative arguments come back as full paths under the start folder.
  EXPECT_EQ(viewer.FNameListBox.Item(0), files_ / "p.bmp");
  EXPECT_EQ(viewer.FNameListBox.Item(1), files_ / "Archive.bmp");
  EXPECT_EQ(viewer.Caption(), "Pixolet [p.bmp : 1/2]");
  EXPECT_EQ(viewer.ClientWidth(), 160);
  EXPECT_EQ(viewer.ClientHeight(), 40);
  EXPECT_TRUE(viewer.NextMenu->Enabled());
  viewer.NextMenu->Click();
  // Not mistaken for an archive member although its name begins with "Arc".
  EXPECT_EQ(viewer.Caption(), "Pixolet [Archive.bmp : 2/2]");
  EXPECT_EQ(viewer.SourceBitmap.Width(), 7);
}

TEST_F(CommandLineTest, NothingTakenInShowsNoFile) {
  ::CreateDirectoryA((files_ / "empty").c_str(), nullptr);
  Start({"empty"});
  EXPECT_EQ(program_->viewer->Caption(), "Pixolet [Error!! No File : 1/0]");
  // 285 is the error picture's width.
  EXPECT_EQ(program_->viewer->SourceBitmap.Width(), 285);
  EXPECT_TRUE(program_->viewer->FullScrMenu->Enabled());
}

TEST_F(CommandLineTest, WithoutArgumentsTheViewerStartsEmpty) {
  Start({});
  EXPECT_EQ(program_->viewer->Caption(), "Pixolet");
  EXPECT_EQ(FileCount, 0);
  // With nothing ever taken in, full screen stays disabled, unlike the empty-folder drop, where it
  // is enabled.
  EXPECT_FALSE(program_->viewer->FullScrMenu->Enabled());
}

}  // namespace

namespace {

// Pictures that each take 400 ms to decode, shown at an interval of 600 ms:
// they appear the interval apart, the decoding taken out of the interval
// rather than added to it (which would make 1000 ms).
TEST_F(LoadingTest, SlowPicturesOfAShowAppearTheIntervalApart) {
  Drop({File("a.tpic", SmallPictureFile()), File("b.tpic", SmallPictureFile()), File("c.tpic", SmallPictureFile()),
        File("d.tpic", SmallPictureFile())});
  // The interval is 600 ms and each decode takes 400 ms. The gaps must fall between 560 and 850
  // ms, so an interval added to the decode, 1000 ms, fails.
  Viewer().Timer.SetInterval(600);
  PluginControl("tpic.spi").decodingLoopMs = 400;
  Viewer().SlideShowMenuClick();
  std::string caption = Viewer().Caption();
  std::vector<DWORD> shown;
  const DWORD start = ::GetTickCount();
  // Polls for up to 15 s while the show runs. It records the tick of each caption change and sets
  // the decode delay again for the next picture.
  while (Viewer().SlideShowMenu->Checked() && ::GetTickCount() - start < 15000) {
    PumpMessages();
    ::Sleep(2);
    if (Viewer().Caption() == caption) continue;
    caption = Viewer().Caption();
    shown.push_back(::GetTickCount());
    PluginControl("tpic.spi").decodingLoopMs = 400;
  }
  PluginControl("tpic.spi").decodingLoopMs = 0;
  // a.tpic is already shown before the loop, so b, c and d give three recorded times and two gaps.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(caption, "Pixolet [d.tpic : 4/4]");
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i] - shown[i - 1], 560u) << i;
    EXPECT_LT(shown[i] - shown[i - 1], 850u) << i;
  }
}

// A plug-in that runs a message loop of its own while the show's next picture
// loads: a tick that fell due meanwhile must not step on inside the load.
TEST_F(LoadingTest, NoSlideShowTickIsHandledInsideALoad) {
  Drop({File("a.tpic", SmallPictureFile()), File("b.tpic", SmallPictureFile()), File("c.tpic", SmallPictureFile())});
  // A 10 ms interval makes a tick fall due during the 60 ms sleep below.
  Viewer().Timer.SetInterval(10);
  Viewer().SlideShowMenuClick();
  ASSERT_TRUE(Viewer().Timer.Enabled());
  // postTarget receives the viewer's window handle narrowed to 32 bits, and postMessage is set to
  // WM_NULL.
  PluginControl("tpic.spi").postTarget = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Viewer().Handle()));
  PluginControl("tpic.spi").postMessage = WM_NULL;
  ::Sleep(60);  // the timer is due
  Viewer().NextMenuClick();
  // Index 1 means only the Next click stepped; a tick handled inside the load would have moved one
  // entry further.
  EXPECT_EQ(CurrentIndex, 1);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [b.tpic : 2/3]");
  // The show goes on after the load.
  EXPECT_TRUE(Viewer().Timer.Enabled());
  // Clicking the menu again ends the show, and postTarget is cleared to 0.
  Viewer().SlideShowMenuClick();
  PluginControl("tpic.spi").postTarget = 0;
}

}  // namespace
