// Filing the current file and saving what is displayed, with the dialogs and
// the shell scripted and real files on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../native/CodecSupport.h"
#include "FilingFixture.h"
#include "UserInput.h"
#include "codecs/BmpWriter.h"
#include "win32/Handles.h"
#include "win32/Win32Error.h"

using namespace testing_support;

namespace {

using FilingTest = FilingFixture;

TEST_F(FilingTest, ADigitKeyMovesTheFileIntoItsSortingFolderAndTheEntryFollows) {
  const std::string original = Drop({"a.bmp", "b.bmp"})[0];
  const std::string bytes = ReadFileBytes(original);
  PressKey(Viewer().Handle(), '3');
  const std::string inThree = SortingFolder(3) + "\\a.bmp";
  EXPECT_FALSE(FileExists(original));
  EXPECT_EQ(ReadFileBytes(inThree), bytes);
  EXPECT_EQ(Entry(), inThree);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [a.bmp : 1/2]");
  EXPECT_EQ(Control().FNameCmbBox.Item(0), "a.bmp");
  EXPECT_EQ(FileCount, 2);

  PressKey(Viewer().Handle(), '5');
  const std::string inFive = SortingFolder(5) + "\\a.bmp";
  EXPECT_FALSE(FileExists(inThree));
  EXPECT_EQ(ReadFileBytes(inFive), bytes);
  EXPECT_EQ(Entry(), inFive);
  // Showing it again decodes it from there.
  Viewer().NextMenuClick();
  Viewer().PrevMenuClick();
  EXPECT_EQ(Viewer().Caption(), "Pixolet [a.bmp : 1/2]");
  EXPECT_TRUE(Dialogs().messages.empty());
}

TEST_F(FilingTest, ANameTakenInTheSortingFolderLeavesBothFilesAsTheyWere) {
  const std::string original = Drop({"a.bmp"})[0];
  const std::string bytes = ReadFileBytes(original);
  const std::string taken = SortingFolder(3) + "\\a.bmp";
  WriteFileBytes(taken, "already here");
  PressKey(Viewer().Handle(), '3');
  ASSERT_EQ(Dialogs().messages.size(), 1u);
  EXPECT_EQ(Dialogs().messages[0].text, "同名ファイルが存在します");
  EXPECT_EQ(Dialogs().messages[0].caption, "Caution");
  EXPECT_EQ(Dialogs().messages[0].type, UINT(MB_OK));
  EXPECT_EQ(ReadFileBytes(original), bytes);
  EXPECT_EQ(ReadFileBytes(taken), "already here");
  EXPECT_EQ(Entry(), original);
}

TEST_F(FilingTest, WithoutACurrentFileTheFilingCommandsDoNothing) {
  const std::string stray = files_ / "x.bmp";
  WriteFileBytes(stray, GradientBmp(4, 4));
  // Before any intake the move menu is disabled; the keys are not its.
  PressKey(Viewer().Handle(), '3');
  Control().MoveBtnClick();
  struct Case {
    const char* what;
    std::vector<std::string> dropped;
    int index;
  };
  const Case cases[] = {
      {"an empty list", {}, 0},
      {"the endless restart", {"a.bmp", "b.bmp"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drop(c.dropped);
    CurrentIndex = c.index;
    PressKey(Viewer().Handle(), '3');
    Control().MoveBtnClick();
  }
  // An archive member names no file: neither moved nor recycled, even where
  // the sorting folder holds a file of the archive's name.
  Drop({"a.bmp"});
  const std::string archive = files_ / "pics.lzh";
  WriteFileBytes(archive, "archive");
  WriteFileBytes(SortingFolder(3) + "\\pics.lzh", "other");
  Viewer().FNameListBox.Delete(0);
  Viewer().FNameListBox.Insert(0, "Arc0[a.bmp]" + archive);
  CurrentIndex = 0;
  PressKey(Viewer().Handle(), '3');
  Control().MoveBtnClick();
  // Nor where the member entry's text, read as a path in the current folder,
  // names a file that exists.
  const std::string lookalike = program_.Path("temp\\Arc0[a.bmp]pics.lzh");
  WriteFileBytes(lookalike, "not the member");
  ASSERT_TRUE(FileExists("Arc0[a.bmp]pics.lzh"));
  Viewer().FNameListBox.Delete(0);
  Viewer().FNameListBox.Insert(0, "Arc0[a.bmp]pics.lzh");
  Control().MoveBtnClick();
  EXPECT_TRUE(FileExists(lookalike));

  EXPECT_TRUE(FilesIn(SortingFolder(3)) == std::vector<std::string>{"pics.lzh"});
  EXPECT_TRUE(Dialogs().messages.empty());
  EXPECT_TRUE(Dialogs().fileOperations.empty());
  EXPECT_TRUE(FileExists(stray));
  EXPECT_TRUE(FileExists(archive));
}

class RecycleTest : public FilingTest, public ::testing::WithParamInterface<bool> {
 protected:
  RecycleTest() : FilingTest(std::string("[Others]\r\nGarbagePrompt=") + (GetParam() ? "1" : "0") + "\r\n") {}
};

TEST_P(RecycleTest, TheShellIsAskedToRecycleTheCurrentFileAskingFirstAsTheSettingSays) {
  const std::vector<std::string> paths = Drop({"a.bmp", "b.bmp"});
  Viewer().NextMenuClick();
  Control().MoveBtn.Click();
  ASSERT_EQ(Dialogs().fileOperations.size(), 1u);
  const ScriptedDialogs::FileOperation& op = Dialogs().fileOperations[0];
  EXPECT_EQ(op.owner, Control().Handle());
  EXPECT_EQ(op.operation, UINT(FO_DELETE));
  EXPECT_EQ(op.from, paths[1] + std::string(2, '\0'));
  // Without the question the shell still warns before deleting for good what the bin cannot take.
  EXPECT_EQ(op.flags, GetParam() ? FOF_ALLOWUNDO : FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING);
  // The entry stays; a file that is gone already is not asked about.
  EXPECT_EQ(Entry(), paths[1]);
  ::DeleteFileA(paths[1].c_str());
  Control().MoveBtn.Click();
  EXPECT_EQ(Dialogs().fileOperations.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prompt, RecycleTest, ::testing::Bool());

TEST_F(FilingTest, TheFolderButtonOpensTheSortingRootInTheShell) {
  Control().FolderOpenBtn.Click();
  ASSERT_EQ(Dialogs().executions.size(), 1u);
  EXPECT_EQ(Dialogs().executions[0].owner, Control().Handle());
  EXPECT_EQ(Dialogs().executions[0].verb, "open");
  EXPECT_EQ(Dialogs().executions[0].file, program_.Path("Img"));
  EXPECT_EQ(Dialogs().executions[0].show, SW_SHOW);
}

// Saving: what the dialog offers, the names the files get, and their contents.
class SavingTest : public FilingTest {
 protected:
  void SetUp() override {
    FilingTest::SetUp();
    Drop({"a.bmp"});
  }
  // Answers the next save dialog with `name` (nothing: cancel) and presses
  // the format's shortcut, Ctrl+W or Alt+W, through the message loop's routing.
  void Save(bool asBmp, const std::optional<std::string>& name) {
    Dialogs().saveAnswers.push_back(name);
    if (asBmp) {
      PressKey(Viewer().Handle(), 'W', true);
      return;
    }
    // Alt+W arrives as a system key.
    BYTE state[256] = {};
    state[VK_MENU] = 0x80;
    ::SetKeyboardState(state);
    MSG msg{Viewer().Handle(), WM_SYSKEYDOWN, 'W', 0};
    ui::Application::Get().HandleMessage(msg);
    BYTE none[256] = {};
    ::SetKeyboardState(none);
  }
  // The displayed picture as B-G-R rows.
  codec_test::BgrPicture Displayed() {
    ui::Bitmap rows;
    ui::Bitmap& shown = Viewer().PicImage.Picture();
    rows.Reset(shown.Width(), shown.Height(), ui::PixelFormat::Bits24);
    shown.Draw(rows.Dc(), 0, 0);
    ::GdiFlush();
    codec_test::BgrPicture p{rows.Width(), rows.Height(), size_t(rows.Stride()), {}};
    for (int y = 0; y < rows.Height(); ++y) p.rows.insert(p.rows.end(), rows.ScanLine(y), rows.ScanLine(y) + p.stride);
    return p;
  }
  TempDir out_;
};

TEST_F(SavingTest, TheDialogIsSetUpForTheFormatAndStartsWhereTheLastSaveWent) {
  Save(true, out_ / "one.bmp");
  Save(false, out_ / "two.jpg");
  Save(true, std::nullopt);
  ASSERT_EQ(Dialogs().saveRequests.size(), 3u);
  const ui::FileDialogOptions& bmp = Dialogs().saveRequests[0];
  EXPECT_EQ(bmp.title, "名前を付けてBITMAPで保存");
  EXPECT_EQ(bmp.filter, "BITMAPファイル( bmp )|*.bmp|全てのファイル( *.* )|*.*");
  EXPECT_EQ(bmp.defaultExt, "bmp");
  EXPECT_TRUE(bmp.overwritePrompt);
  EXPECT_EQ(bmp.initialDir, program_.Folder());
  const ui::FileDialogOptions& jpeg = Dialogs().saveRequests[1];
  EXPECT_EQ(jpeg.title, "名前を付けてJPEGで保存");
  EXPECT_EQ(jpeg.filter, "JPEGファイル( jpg, jpeg, jpe )|*.jpg;*.jpeg;*.jpe|全てのファイル( *.* )|*.*");
  EXPECT_EQ(jpeg.defaultExt, "jpg");
  EXPECT_EQ(jpeg.initialDir, out_.Path());
  EXPECT_EQ(jpeg.fileName, out_ / "one.bmp");  // the last name is offered again
  EXPECT_TRUE(FileExists(out_ / "one.bmp"));
  EXPECT_TRUE(FileExists(out_ / "two.jpg"));
}

TEST_F(SavingTest, ANameWithoutAnExtensionGetsTheFormatsOwn) {
  struct Case {
    bool asBmp;
    const char* typed;
    const char* written;
  };
  const Case cases[] = {
      {true, "pic", "pic.bmp"},   {true, "pic.", "pic.bmp"},   {true, "pic.txt", "pic.txt"},
      {false, "pic", "pic.jpg"},  {false, "pic.", "pic.jpg"},  {false, "pic.txt", "pic.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir folder;
    Save(c.asBmp, folder / c.typed);
    EXPECT_TRUE(FilesIn(folder.Path()) == std::vector<std::string>{c.written});
    const std::string bytes = ReadFileBytes(folder / c.written);
    EXPECT_EQ(bytes.substr(0, 2), c.asBmp ? "BM" : "\xFF\xD8");
  }
  EXPECT_TRUE(Dialogs().messages.empty());
}

TEST_F(SavingTest, AnAddedExtensionAsksBeforeReplacingAFileOfThatName) {
  const std::string existing = out_ / "pic.bmp";
  WriteFileBytes(existing, "old picture");
  Dialogs().messageAnswers.push_back(IDCANCEL);
  Save(true, out_ / "pic.");
  ASSERT_EQ(Dialogs().messages.size(), 1u);
  EXPECT_EQ(Dialogs().messages[0].text, "同名ファイルが存在します。\r\n上書き保存しますか？");
  EXPECT_EQ(Dialogs().messages[0].caption, "注意！");
  EXPECT_EQ(Dialogs().messages[0].type, UINT(MB_OKCANCEL));
  EXPECT_EQ(ReadFileBytes(existing), "old picture");
  EXPECT_TRUE(FilesIn(out_.Path()) == std::vector<std::string>{"pic.bmp"});
  EXPECT_EQ(Viewer().SaveDialog.initialDir, program_.Folder());

  Dialogs().messageAnswers.push_back(IDOK);
  Save(true, out_ / "pic.");
  EXPECT_EQ(ReadFileBytes(existing).substr(0, 2), "BM");
  EXPECT_EQ(Viewer().SaveDialog.initialDir, out_.Path());
}

TEST_F(SavingTest, AFailedSaveLeavesTheOldFileByteForByteAndNothingBeside) {
  const std::string existing = out_ / "keep.jpg";
  WriteFileBytes(existing, "precious bytes");
  // Another program holds the file open and lets nobody replace it.
  HANDLE held = ::CreateFileA(existing.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Save(false, existing);
  ::CloseHandle(held);
  EXPECT_EQ(ReadFileBytes(existing), "precious bytes");
  EXPECT_TRUE(FilesIn(out_.Path()) == std::vector<std::string>{"keep.jpg"});
  // Reported once by the application's error box; the next dialog starts where it did.
  ASSERT_EQ(Dialogs().messages.size(), 1u);
  EXPECT_NE(Dialogs().messages[0].text.find(existing), std::string::npos) << Dialogs().messages[0].text;
  EXPECT_EQ(Viewer().SaveDialog.initialDir, program_.Folder());
}

TEST_F(SavingTest, AReadOnlyFileIsRefusedWithTheSystemsTextAndKeptByteForByte) {
  struct Case {
    const char* what;
    const char* existing;
    const char* typed;  // as the dialog returns it, after its own overwrite question
  };
  const Case cases[] = {
      {"the name confirmed in the dialog", "ro.bmp", "ro.bmp"},
      {"the name with the added extension, confirmed in the question", "ro2.bmp", "ro2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    const std::string existing = folder / c.existing;
    WriteFileBytes(existing, "read-only picture");
    ASSERT_TRUE(::SetFileAttributesA(existing.c_str(), FILE_ATTRIBUTE_READONLY));
    Dialogs().messages.clear();
    Dialogs().messageAnswers.assign({IDOK});
    Save(true, folder / c.typed);
    EXPECT_EQ(ReadFileBytes(existing), "read-only picture");
    EXPECT_TRUE(::GetFileAttributesA(existing.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(FilesIn(folder.Path()) == std::vector<std::string>{c.existing});
    ASSERT_FALSE(Dialogs().messages.empty());
    const std::string& reported = Dialogs().messages.back().text;
    EXPECT_NE(reported.find(win32::SystemErrorText(ERROR_ACCESS_DENIED)), std::string::npos) << reported;
    EXPECT_NE(reported.find(existing), std::string::npos) << reported;
    EXPECT_EQ(Viewer().SaveDialog.initialDir, program_.Folder());
  }
}

TEST_F(SavingTest, TheSaveWritesThePictureDisplayedAtTheCommandWhileTheSlideShowStepsOn) {
  const std::string small = files_ / "small.bmp", large = files_ / "large.bmp";
  WriteFileBytes(small, GradientBmp(10, 10));
  WriteFileBytes(large, GradientBmp(30, 20));
  Viewer().WMDropFiles(MakeDrop({small, large}));
  Viewer().Timer.SetInterval(20);
  Viewer().SlideShowMenu->Click();
  // The show's timer ticks in the dialog's message loop until it has stepped.
  Dialogs().whileOpen.push_back([&] {
    for (int i = 0; i < 300 && CurrentIndex == 0; ++i) {
      ::Sleep(10);
      PumpMessages();
    }
  });
  Save(true, out_ / "shown.bmp");
  ASSERT_EQ(CurrentIndex, 1) << "the show did not step behind the dialog";
  ASSERT_EQ(Viewer().PicImage.Width(), 30);
  const std::optional<codec_test::DecodedBmp> saved = codec_test::DecodeBmp(Bytes(ReadFileBytes(out_ / "shown.bmp")));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->shape.width, 10);
  EXPECT_EQ(saved->shape.height, 10);
}

// A failure inside the message loop of an error box already open (a save
// whose command arrives there, say) is shown once that box is closed.
TEST_F(SavingTest, AFailedSaveWhileAnErrorBoxIsOpenIsShownWhenItCloses) {
  const std::string first = out_ / "first.bmp", second = out_ / "second.bmp";
  // Another program holds both files open and lets nobody replace them.
  std::vector<win32::File> held;
  for (const std::string& path : {first, second}) {
    WriteFileBytes(path, "held");
    held.emplace_back(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.back());
  }
  Dialogs().whileOpen.push_back([] {});  // the first save's dialog
  // In the first error box: the second save fails, and the first fails again,
  // which the box on screen already says.
  Dialogs().whileOpen.push_back([&] {
    Save(true, second);
    Save(true, first);
  });
  Save(true, first);
  held.clear();
  ASSERT_EQ(Dialogs().messages.size(), 2u);
  EXPECT_NE(Dialogs().messages[0].text.find(first), std::string::npos) << Dialogs().messages[0].text;
  EXPECT_NE(Dialogs().messages[1].text.find(second), std::string::npos) << Dialogs().messages[1].text;
  EXPECT_EQ(Dialogs().messages[1].type, Dialogs().messages[0].type);
}

TEST_F(SavingTest, ASavedBmpHoldsTheDisplayedPictureExactly) {
  Save(true, out_ / "exact.bmp");
  const std::string file = ReadFileBytes(out_ / "exact.bmp");
  const std::optional<codec_test::DecodedBmp> back = codec_test::DecodeBmp(Bytes(file));
  ASSERT_TRUE(back);
  const codec_test::BgrPicture shown = Displayed();
  ASSERT_EQ(back->shape.width, shown.width);
  ASSERT_EQ(back->shape.height, shown.height);
  // At the display's depth: under Xvfb's 24-bit screen the system keeps 32 bits a pixel.
  const int bytesPerPixel = int(back->shape.layout) / 8;
  ASSERT_GE(bytesPerPixel, 3);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const uint8_t* saved = back->Row(y) + x * bytesPerPixel;
      ASSERT_EQ(std::vector<uint8_t>(saved, saved + 3), std::vector<uint8_t>(shown.Pixel(x, y), shown.Pixel(x, y) + 3))
          << x << "," << y;
    }
  }
}

// What each view displays, saved as BMP, against the dropped file's own
// pixels: windowed at its natural size; full screen for a picture of the
// screen's size, which the fit leaves as it is; sizable, the unstretched
// picture at the top left of the client area and white around it.
TEST_F(SavingTest, ASavedBmpHoldsTheSourcePixelsOnWhiteInEveryView) {
  struct Case {
    const char* what;
    int width, height;  // of the dropped picture
    void (TViewerForm::*enterView)();
  };
  const Case cases[] = {
      {"windowed", 40, 30, nullptr},
      {"full screen", 1024, 768, &TViewerForm::FullScrMenuClick},
      {"sizable", 40, 30, &TViewerForm::SizableMenuClick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string picture = files_ / (std::string(c.what) + ".bmp");
    WriteFileBytes(picture, GradientBmp(c.width, c.height));
    const std::string sourceBytes = ReadFileBytes(picture);
    const std::optional<codec_test::DecodedBmp> source = codec_test::DecodeBmp(Bytes(sourceBytes));
    ASSERT_TRUE(source);
    Viewer().WMDropFiles(MakeDrop({picture}));
    if (c.enterView) (Viewer().*c.enterView)();
    PumpMessages();
    const std::string saved = out_ / (std::string(c.what) + "-saved.bmp");
    Save(true, saved);
    const std::string savedBytes = ReadFileBytes(saved);
    const std::optional<codec_test::DecodedBmp> back = codec_test::DecodeBmp(Bytes(savedBytes));
    ASSERT_TRUE(back);
    // The saved picture is the picture control's size, which a sizable window may make larger.
    EXPECT_EQ(back->shape.width, Viewer().PicImage.Width());
    EXPECT_EQ(back->shape.height, Viewer().PicImage.Height());
    EXPECT_GE(back->shape.width, std::min(c.width, 1024));
    const int bytesPerPixel = int(back->shape.layout) / 8;
    ASSERT_GE(bytesPerPixel, 3);
    int wrong = 0;
    for (int y = 0; y < back->shape.height; ++y) {
      for (int x = 0; x < back->shape.width; ++x) {
        const uint8_t* got = back->Row(y) + x * bytesPerPixel;
        const bool inside = x < c.width && y < c.height;
        const uint8_t white[3] = {255, 255, 255};
        const uint8_t* want = inside ? source->Row(y) + x * 3 : white;
        if (!std::equal(got, got + 3, want) && ++wrong <= 3) {
          ADD_FAILURE() << x << "," << y << (inside ? " inside" : " outside") << ": " << int(got[0]) << ","
                        << int(got[1]) << "," << int(got[2]) << " instead of " << int(want[0]) << "," << int(want[1])
                        << "," << int(want[2]);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    if (c.enterView) (Viewer().*c.enterView)();  // back to the windowed view
  }
}

// Quality 90 keeps a smooth picture like this one above 40 dB, so 36 dB leaves
// room for another build's float DCT; red and blue swapped, rows upside down
// or shifted by a pixel bring it below 20 dB.
TEST_F(SavingTest, ASavedJpegDecodesBackCloseToTheDisplayedPicture) {
  Save(false, out_ / "close.jpg");
  const std::string file = ReadFileBytes(out_ / "close.jpg");
  const std::optional<codec_test::BgrPicture> back = codec_test::DecodeJpeg(Bytes(file));
  ASSERT_TRUE(back);
  const codec_test::BgrPicture shown = Displayed();
  ASSERT_EQ(back->width, shown.width);
  ASSERT_EQ(back->height, shown.height);
  EXPECT_GT(codec_test::Psnr(shown, *back), 36.0);
}

}  // namespace
