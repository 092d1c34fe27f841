// Taking moves back with Ctrl+Z: after one move and after several, with the
// list, the disk and the drives changed in between.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "FilingFixture.h"
#include "UserInput.h"

using namespace testing_support;

namespace {

// Adds keyboard helpers to FilingFixture and takes over its constructors, so a derived fixture can
// pass settings. Keys go through PressChord to whichever window has the focus, so a test picks the
// viewer or the control window by focusing it first.
class MoveUndoTest : public FilingFixture {
 protected:
  using FilingFixture::FilingFixture;

  // Keys as the hand gives them, to a window that has the focus.
  void Press(std::initializer_list<WORD> keys, HWND window = nullptr) {
    ::SetFocus(window ? window : Viewer().Handle());
    PressChord(keys);
  }
  void Undo(HWND window = nullptr) { Press({VK_CONTROL, 'Z'}, window); }
  // The enabled state here is the same state the menu shows as greyed or not.
  bool CanUndo() { return Viewer().UndoMoveMenu->Enabled(); }
  std::string Item(int index) { return Viewer().FNameListBox.Item(index); }
};

TEST_F(MoveUndoTest, CtrlZPutsTheMovedFileBackWhereItCameFrom) {
  const std::vector<std::string> paths = Drop({"a.bmp", "b.bmp"});
  const std::string bytes = ReadFileBytes(paths[0]);
  EXPECT_FALSE(CanUndo());
  // Digit 3 moves the current file, the first one dropped, into sorting folder 3, which leaves one
  // move to take back.
  Press({'3'});
  ASSERT_TRUE(FileExists(SortingFolder(3) + "\\a.bmp"));
  EXPECT_TRUE(CanUndo());
  Undo();
  EXPECT_EQ(ReadFileBytes(paths[0]), bytes);
  EXPECT_TRUE(FilesIn(SortingFolder(3)).empty());
  // The undo also puts the list entry, the caption's position (1 of 2) and the control window's
  // name box back on the first file.
  EXPECT_EQ(Entry(), paths[0]);
  EXPECT_EQ(Viewer().Caption(), "Pixolet [a.bmp : 1/2]");
  EXPECT_EQ(Control().FNameCmbBox.Item(0), "a.bmp");
  EXPECT_FALSE(CanUndo());
  EXPECT_TRUE(Dialogs().messages.empty());
}

TEST_F(MoveUndoTest, UndoesGoBackThroughEveryMoveLastFirst) {
  const std::vector<std::string> paths = Drop({"a.bmp", "b.bmp"});
  const std::string bytesA = ReadFileBytes(paths[0]), bytesB = ReadFileBytes(paths[1]);
  Press({'3'});
  // Digit 7 moves a.bmp on from folder 3, so two moves stack for it. After Ctrl+N the digit 5 acts
  // on b.bmp, as the first undo shows.
  Press({'7'});  // the same file again, on from the first folder
  Press({VK_CONTROL, 'N'});
  Press({'5'});
  const std::string inThree = SortingFolder(3) + "\\a.bmp", inSeven = SortingFolder(7) + "\\a.bmp";
  struct State {
    const char* what;
    std::string a, b;
    bool canUndo;
  };
  // Each undo takes back the latest move still stacked: b from 5, then a from 7 to 3, then a from
  // 3 home. The fourth finds none.
  const State states[] = {
      {"the second file back", inSeven, paths[1], true},
      {"the first file back in its first folder", inThree, paths[1], true},
      {"the first file back", paths[0], paths[1], false},
      {"nothing more to take back", paths[0], paths[1], false},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.what);
    Undo();
    EXPECT_EQ(ReadFileBytes(s.a), bytesA);
    EXPECT_EQ(ReadFileBytes(s.b), bytesB);
    EXPECT_EQ(Item(0), s.a);
    EXPECT_EQ(Item(1), s.b);
    // The files left in the sorting folders equal the entries not at home: after the second undo,
    // a is in 3 and b is home, so the count is 1.
    EXPECT_EQ(FilesIn(SortingFolder(3)).size() + FilesIn(SortingFolder(5)).size() + FilesIn(SortingFolder(7)).size(),
              size_t(s.a != paths[0]) + size_t(s.b != paths[1]));
    EXPECT_EQ(CanUndo(), s.canUndo);
  }
  EXPECT_TRUE(Dialogs().messages.empty());
}

TEST_F(MoveUndoTest, TheFileGoesBackWhereverTheListHasPutItsEntryAndWhenItHasNone) {
  const std::vector<std::string> paths = Drop({"a.bmp", "b.bmp"});
  const std::string bytesA = ReadFileBytes(paths[0]), bytesB = ReadFileBytes(paths[1]);
  Press({'3'});
  Press({VK_CONTROL, 'N'});
  Press({'4'});
  // A new list: b's entry second, after a file from elsewhere; no entry for a.
  const std::string other = files_ / "x.bmp";
  WriteFileBytes(other, GradientBmp(10, 10));
  // A fresh drop replaces the list: x.bmp first, b.bmp's moved path second, and no entry for
  // a.bmp.
  Viewer().WMDropFiles(MakeDrop({other, SortingFolder(4) + "\\b.bmp"}));
  // The undo finds b's entry wherever it now sits and points it back at the original path.
  Undo();
  EXPECT_EQ(ReadFileBytes(paths[1]), bytesB);
  EXPECT_EQ(Item(0), other);
  EXPECT_EQ(Item(1), paths[1]);
  // a.bmp has no entry: its file still goes home, and the list stays at two entries with none
  // added.
  Undo();
  EXPECT_EQ(ReadFileBytes(paths[0]), bytesA);
  EXPECT_EQ(Item(0), other);
  EXPECT_EQ(Item(1), paths[1]);
  EXPECT_EQ(Viewer().FNameListBox.Count(), 2);
  EXPECT_TRUE(FilesIn(SortingFolder(3)).empty());
  EXPECT_TRUE(FilesIn(SortingFolder(4)).empty());
  EXPECT_TRUE(Dialogs().messages.empty());
}

TEST_F(MoveUndoTest, AnOldPlaceTakenMeanwhileIsNeverOverwritten) {
  const std::string original = Drop({"a.bmp"})[0];
  const std::string bytes = ReadFileBytes(original);
  const std::string moved = SortingFolder(3) + "\\a.bmp";
  Press({'3'});
  // The original path is filled again after the move, so the undo must not write over it.
  WriteFileBytes(original, "a newcomer");
  Undo();
  // The undo is refused with one Caution box of type MB_OK. Both files keep their bytes, and the
  // entry stays on the moved path.
  ASSERT_EQ(Dialogs().messages.size(), 1u);
  EXPECT_EQ(Dialogs().messages[0].text, "同名ファイルが存在します");
  EXPECT_EQ(Dialogs().messages[0].caption, "Caution");
  EXPECT_EQ(Dialogs().messages[0].type, UINT(MB_OK));
  EXPECT_EQ(ReadFileBytes(original), "a newcomer");
  EXPECT_EQ(ReadFileBytes(moved), bytes);
  EXPECT_EQ(Entry(), moved);
  // The move is still there to take back once the place is free.
  EXPECT_TRUE(CanUndo());
  ::DeleteFileA(original.c_str());
  // With the place free, the same move is taken back and no second box appears.
  Undo();
  EXPECT_EQ(ReadFileBytes(original), bytes);
  EXPECT_EQ(Entry(), original);
  EXPECT_EQ(Dialogs().messages.size(), 1u);
}

TEST_F(MoveUndoTest, AFileGoneFromTheSortingFolderIsReportedAndTheMoveBeforeComesNext) {
  const std::vector<std::string> paths = Drop({"a.bmp", "b.bmp"});
  const std::string bytesA = ReadFileBytes(paths[0]);
  Press({'3'});
  Press({VK_CONTROL, 'N'});
  Press({'5'});
  const std::string gone = SortingFolder(5) + "\\b.bmp";
  // The moved file is deleted behind the program's back.
  ASSERT_TRUE(::DeleteFileA(gone.c_str()));
  Undo();
  ASSERT_EQ(Dialogs().messages.size(), 1u);
  // The box names the missing path after a CR LF.
  EXPECT_EQ(Dialogs().messages[0].text, "ファイルが見つかりません\r\n" + gone);
  EXPECT_EQ(Dialogs().messages[0].caption, "Caution");
  EXPECT_FALSE(FileExists(paths[1]));
  // b's entry keeps the gone path, yet its move is dropped: the next undo reaches a's move, the
  // one before it.
  EXPECT_EQ(Item(1), gone);
  EXPECT_TRUE(CanUndo());
  Undo();
  EXPECT_EQ(ReadFileBytes(paths[0]), bytesA);
  EXPECT_EQ(Item(0), paths[0]);
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(Dialogs().messages.size(), 1u);
}

TEST_F(MoveUndoTest, CtrlZWithNothingToTakeBackDoesNothingInEitherWindow) {
  // Before any file, the move menu itself is disabled.
  Undo();
  const std::string original = Drop({"a.bmp"})[0];
  Undo();
  // Ctrl+Z given to the control window must also do nothing.
  Undo(Control().Handle());
  EXPECT_TRUE(FileExists(original));
  EXPECT_EQ(Entry(), original);
  // All ten sorting folders, 0 through 9, stay empty.
  for (int n = 0; n <= 9; ++n) EXPECT_TRUE(FilesIn(SortingFolder(n)).empty()) << n;
  EXPECT_TRUE(Dialogs().messages.empty());
  EXPECT_FALSE(CanUndo());
}

TEST_F(MoveUndoTest, TheControlWindowTakesAMoveBackToo) {
  const std::string original = Drop({"a.bmp"})[0];
  const std::string bytes = ReadFileBytes(original);
  // Digit 6 given to the control window moves the file just as the viewer would.
  Press({'6'}, Control().Handle());
  ASSERT_TRUE(FileExists(SortingFolder(6) + "\\a.bmp"));
  Undo(Control().Handle());
  EXPECT_EQ(ReadFileBytes(original), bytes);
  EXPECT_EQ(Entry(), original);
  EXPECT_FALSE(CanUndo());
}

// The move menu as the window system holds it: the text and state a user sees.
TEST_F(MoveUndoTest, TheUndoItemFollowsFolder9AndIsEnabledOnlyWithAMoveToTakeBack) {
  HMENU moveMenu = MoveMenuHandle();
  ASSERT_NE(moveMenu, nullptr);
  // Twelve items: positions 0 to 9 are the folders, 10 is a separator and 11 is the undo item.
  ASSERT_EQ(::GetMenuItemCount(moveMenu), 12);
  EXPECT_EQ(MoveItemText(9), "ﾌｫﾙﾀﾞ9\t9");
  EXPECT_TRUE(::GetMenuState(moveMenu, 10, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(MoveItemText(11), "移動を元に戻す\tCtrl+Z");
  // Reads the grayed flag from the system's menu, not from the program's item object.
  const auto grayed = [&] { return (::GetMenuState(moveMenu, 11, MF_BYPOSITION) & MF_GRAYED) != 0; };
  EXPECT_TRUE(grayed());
  Drop({"a.bmp"});
  // A dropped file alone leaves nothing to take back.
  EXPECT_TRUE(grayed());
  Press({'1'});
  EXPECT_FALSE(grayed());
  Undo();
  EXPECT_TRUE(grayed());
}

// Settings that send digit 4 to a folder on a second drive, made before the program starts.
struct SecondDrive {
  OtherDrive drive;
  // Digit 4 goes to a Sorted folder at the second drive's root. SetUp does not make that folder.
  std::string Settings() const { return "[Folders]\r\n4=" + drive.Root() + "Sorted\r\n"; }
};

// SecondDrive comes first among the bases, and bases are built in declaration order. Its drive
// therefore exists before MoveUndoTest's constructor reads Settings().
class AcrossDrivesTest : private SecondDrive, public MoveUndoTest {
 protected:
  AcrossDrivesTest() : MoveUndoTest(Settings()) {}
  void SetUp() override {
    // On Windows a second drive and a folder that binds an administrator are
    // the machine's to give; under Wine the tests make them.
    if (!RunningUnderWine()) GTEST_SKIP() << "a second drive is made under Wine only";
    // An empty root means no drive was mapped; the assert ends SetUp and fails the test.
    ASSERT_FALSE(drive.Root().empty()) << "no second drive could be mapped";
    MoveUndoTest::SetUp();
    // pics is a source folder on the second drive, for the moves that start there.
    ASSERT_TRUE(::CreateDirectoryA(Pictures().c_str(), nullptr));
  }
  std::string Root() const { return drive.Root(); }
  std::string Pictures() const { return drive.Root() + "pics"; }
  std::string Sorted() const { return drive.Root() + "Sorted"; }
  // The error box's text, or nothing when none was shown; the messages are cleared.
  std::optional<std::string> TakeError() {
    std::optional<std::string> text;
    for (const ScriptedDialogs::Message& m : Dialogs().messages) {
      // Keeps the text of the last error box, so with several the latest wins. Boxes of other
      // types are ignored but cleared as well.
      if (m.type & MB_ICONERROR) text = m.text;
    }
    Dialogs().messages.clear();
    return text;
  }
};

TEST_F(AcrossDrivesTest, TheDrivesAreApartSoThatAMoveBetweenThemIsACopy) {
  const std::string probe = Pictures() + "\\probe.bin";
  WriteFileBytes(probe, "probe");
  // MoveFileExA without MOVEFILE_COPY_ALLOWED fails with ERROR_NOT_SAME_DEVICE between volumes,
  // which shows the two drives really are apart.
  EXPECT_FALSE(::MoveFileExA(probe.c_str(), (files_ / "probe.bin").c_str(), 0));
  EXPECT_EQ(::GetLastError(), DWORD(ERROR_NOT_SAME_DEVICE));
}

TEST_F(AcrossDrivesTest, AMoveAndItsUndoBetweenDrivesLeaveOneWholeFileWithItsFlags) {
  struct Case {
    const char* what;
    std::string folder;
    WORD digit;
    std::string sortingFolder;
    DWORD attributes;
  };
  // In the first case the folder on the other drive is made by the move itself. The third case
  // checks that the read-only flag travels with the copy.
  const Case cases[] = {
      {"into a folder on the other drive, made at the move", files_.Path(), '4', Sorted(), FILE_ATTRIBUTE_ARCHIVE},
      {"out of a folder on the other drive", Pictures(), '3', SortingFolder(3), FILE_ATTRIBUTE_ARCHIVE},
      {"a read-only file", files_.Path(), '4', Sorted(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = c.folder + "\\a.bmp", moved = c.sortingFolder + "\\a.bmp";
    DropPaths({original});
    const std::string bytes = ReadFileBytes(original);
    ASSERT_TRUE(::SetFileAttributesA(original.c_str(), c.attributes));
    Press({c.digit});
    EXPECT_EQ(ReadFileBytes(moved), bytes);
    EXPECT_EQ(::GetFileAttributesA(moved.c_str()), c.attributes);
    EXPECT_EQ(Entry(), moved);
    // Nothing left behind: no original, no scratch copy.
    EXPECT_TRUE(FilesIn(c.folder).empty());
    EXPECT_EQ(FilesIn(c.sortingFolder), std::vector<std::string>{"a.bmp"});
    Undo();
    EXPECT_EQ(ReadFileBytes(original), bytes);
    EXPECT_EQ(::GetFileAttributesA(original.c_str()), c.attributes);
    EXPECT_EQ(Entry(), original);
    EXPECT_TRUE(FilesIn(c.sortingFolder).empty());
    EXPECT_EQ(FilesIn(c.folder), std::vector<std::string>{"a.bmp"});
    ::SetFileAttributesA(original.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(original.c_str());
  }
  EXPECT_TRUE(Dialogs().messages.empty());
}

// A folder that refuses to change, where the file goes or where it comes from
// at the undo: the failure is told with its paths and the file stays whole
// where it was, with no copy or scratch file in either place.
TEST_F(AcrossDrivesTest, AReadOnlySortingFolderLeavesTheFileWholeWhereItWas) {
  // Made here so the cases on the other drive have a sorting folder to lock.
  ASSERT_TRUE(::CreateDirectoryA(Sorted().c_str(), nullptr));
  struct Case {
    const char* what;
    std::string folder;
    WORD digit;
    std::string sortingFolder;
    bool lockedAtTheMove;  // otherwise at the undo
  };
  const Case cases[] = {
      {"into it on one drive", files_.Path(), '3', SortingFolder(3), true},
      {"into it on the other drive", files_.Path(), '4', Sorted(), true},
      {"out of it on one drive", files_.Path(), '3', SortingFolder(3), false},
      {"out of it back to the other drive", Pictures(), '3', SortingFolder(3), false},
      {"out of it on the other drive", files_.Path(), '4', Sorted(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = c.folder + "\\a.bmp", moved = c.sortingFolder + "\\a.bmp";
    DropPaths({original});
    const std::string bytes = ReadFileBytes(original);
    if (c.lockedAtTheMove) {
      // The lock lives to the end of this branch and covers the move.
      ReadOnlyFolder locked(c.sortingFolder);
      ASSERT_TRUE(locked.Made());
      Press({c.digit});
      const std::optional<std::string> error = TakeError();
      ASSERT_TRUE(error);
      // The text is searched, not compared, so the box may say more around the failed move's
      // paths.
      EXPECT_NE(error->find("ファイルを移動できません\r\n" + original + "\r\n→ " + moved), std::string::npos) << *error;
      EXPECT_EQ(Entry(), original);
      // A failed move records nothing to take back.
      EXPECT_FALSE(CanUndo());
    } else {
      Press({c.digit});
      ASSERT_EQ(Entry(), moved);
      {
        ReadOnlyFolder locked(c.sortingFolder);
        ASSERT_TRUE(locked.Made());
        Undo();
      }
      const std::optional<std::string> error = TakeError();
      ASSERT_TRUE(error);
      EXPECT_NE(error->find("ファイルを元に戻せません\r\n" + moved + "\r\n→ " + original), std::string::npos) << *error;
      EXPECT_EQ(ReadFileBytes(moved), bytes);
      EXPECT_EQ(FilesIn(c.sortingFolder), std::vector<std::string>{"a.bmp"});
      EXPECT_TRUE(FilesIn(c.folder).empty());
      EXPECT_EQ(Entry(), moved);
      // Once the folder can change again, the move is taken back.
      EXPECT_TRUE(CanUndo());
      Undo();
    }
    // Either way each case ends with the file home, both folders as before and no error left.
    EXPECT_EQ(ReadFileBytes(original), bytes);
    EXPECT_EQ(FilesIn(c.folder), std::vector<std::string>{"a.bmp"});
    EXPECT_TRUE(FilesIn(c.sortingFolder).empty());
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(TakeError());
    ::DeleteFileA(original.c_str());
  }
}

}  // namespace
