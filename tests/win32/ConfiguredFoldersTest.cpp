// Sorting folders of the user's own, named in the settings file's [Folders]
// section: where the digit keys move files, what the menu and the folder
// button show, and what the settings file keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilingFixture.h"
#include "UserInput.h"

using namespace testing_support;

namespace {

// "表示" ends in the byte of a backslash, which must not split the name.
const std::string kScenery = "\x95\x5c\x8e\xa6";

// The user's folders, made before the program starts so that the settings can name them.
struct UsersFolders {
  TempDir users;
  UsersFolders() { WriteFileBytes(users / "notes.txt", "a file where a folder would have to be"); }
  std::string Settings() const {
    return "[Folders]\r\n"
           "0=" + users / "Cats" + "\r\n"
           "1=Sorted\\" + kScenery + "\r\n"
           "2=" + users / "notes.txt\\sub" + "\r\n"
           "5 = " + users / "Tom & Jerry\\" + " \r\n";
  }
};

class ConfiguredFoldersTest : private UsersFolders, public FilingFixture {
 protected:
  ConfiguredFoldersTest() : FilingFixture(Settings()) {}
  std::string Users(const std::string& name) const { return users / name; }
  void Press(WORD key) {
    ::SetFocus(Viewer().Handle());
    PressChord({key});
  }
};

TEST_F(ConfiguredFoldersTest, TheMoveMenuNamesEachUsersFolder) {
  const std::pair<int, std::string> items[] = {
      {0, "ﾌｫﾙﾀﾞ0: Cats\t0"},
      {1, "ﾌｫﾙﾀﾞ1: " + kScenery + "\t1"},
      {2, "ﾌｫﾙﾀﾞ2: sub\t2"},
      {3, "ﾌｫﾙﾀﾞ3\t3"},
      {5, "ﾌｫﾙﾀﾞ5: Tom && Jerry\t5"},
      {9, "ﾌｫﾙﾀﾞ9\t9"},
  };
  for (const auto& [digit, text] : items) EXPECT_EQ(MoveItemText(digit), text) << digit;
  EXPECT_EQ(MoveItemText(11), "移動を元に戻す\tCtrl+Z");
}

TEST_F(ConfiguredFoldersTest, DigitsMoveIntoTheUsersFoldersMadeAtTheFirstMove) {
  struct Case {
    WORD digit;
    std::string folder;
  };
  const Case cases[] = {
      {'0', Users("Cats")},
      {'5', Users("Tom & Jerry")},
      {'3', SortingFolder(3)},
      {'1', program_.Path("Sorted\\" + kScenery)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // The user's folders do not exist before their first move.
    EXPECT_EQ(FolderExists(c.folder), c.digit == '3');
    const std::string original = Drop({"a.bmp"})[0];
    const std::string bytes = ReadFileBytes(original);
    Press(c.digit);
    EXPECT_EQ(ReadFileBytes(c.folder + "\\a.bmp"), bytes);
    EXPECT_EQ(Entry(), c.folder + "\\a.bmp");
    EXPECT_FALSE(FileExists(original));
  }
  EXPECT_TRUE(Dialogs().messages.empty());
  // The last move, into a folder of the user's, taken back.
  const std::string last = program_.Path("Sorted\\" + kScenery + "\\a.bmp");
  const std::string bytes = ReadFileBytes(last);
  ::SetFocus(Viewer().Handle());
  PressChord({VK_CONTROL, 'Z'});
  EXPECT_EQ(ReadFileBytes(files_ / "a.bmp"), bytes);
  EXPECT_EQ(Entry(), files_ / "a.bmp");
  EXPECT_TRUE(FilesIn(program_.Path("Sorted\\" + kScenery)).empty());
  EXPECT_TRUE(Dialogs().messages.empty());
}

TEST_F(ConfiguredFoldersTest, AFolderThatCannotBeMadeIsToldWithItsPath) {
  const std::string original = Drop({"a.bmp"})[0];
  const std::string bytes = ReadFileBytes(original);
  Press('2');
  ASSERT_EQ(Dialogs().messages.size(), 1u);
  const ScriptedDialogs::Message& box = Dialogs().messages[0];
  EXPECT_NE(box.text.find("移動先のフォルダを作成できません\r\n" + Users("notes.txt\\sub")), std::string::npos)
      << box.text;
  EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONERROR));
  EXPECT_EQ(ReadFileBytes(original), bytes);
  EXPECT_EQ(Entry(), original);
  EXPECT_FALSE(Viewer().UndoMoveMenu->Enabled());
}

// The folder button opens where the user's sorting folders are, when they
// are together; Img otherwise.
TEST(SortingRoot, TheFolderButtonOpensTheParentTheUsersFoldersShare) {
  TempDir users;
  struct Case {
    const char* what;
    std::string folders;
    std::string opened;  // below the program folder when relative
  };
  const Case cases[] = {
      {"none configured", "", "Img"},
      {"two apart from the program", "0=" + users / "A" + "\r\n9=" + users / "B\\" + "\r\n", users.Path()},
      {"relative, named in two ways", "3=Sorted\\A\r\n4=Sorted\\..\\Sorted\\B\r\n", "Sorted"},
      {"in different parents", "0=" + users / "A" + "\r\n1=Sorted\\B\r\n", "Img"},
      {"a drive's root", "0=C:\\\r\n", "Img"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFixture program("[Folders]\r\n" + c.folders);
    program.Start();
    program.control->FolderOpenBtn.Click();
    ASSERT_EQ(program.dialogs.executions.size(), 1u);
    const std::string expected = c.opened.find(':') == std::string::npos ? program.Path(c.opened) : c.opened;
    EXPECT_EQ(program.dialogs.executions[0].file, expected);
  }
}

// The settings file holds the user's configuration: closing writes none of
// it, so the file keeps it byte for byte, also an edit made while the program ran.
TEST(SortingFolderSettings, SurviveTheCloseAsTheUserWroteThem) {
  TempDir folder;
  const std::string folders = "[Folders]\r\n1=Sorted\\" + kScenery + "\r\n7=D:\\Pics\\Birds\\\r\n";
  {
    ProgramFixture program(folders, folder.Path());
    program.Start();
    const std::string ini = program.CloseAndReadSettings();
    EXPECT_EQ(ini.find(folders), 0u) << ini;
  }
  {
    ProgramFixture program(std::nullopt, folder.Path());
    program.Start();
    const std::string edited = "[Folders]\r\n1=Sorted\\" + kScenery + "\r\n7=E:\\Birds\r\n";
    WriteFileBytes(program.Path("pixostd.ini"), edited);
    EXPECT_EQ(program.CloseAndReadSettings().find(edited), 0u);
  }
  ProgramFixture program(std::nullopt, folder.Path());
  program.Start();
  EXPECT_EQ(program.viewer->SortingFolder(1), program.Path("Sorted\\" + kScenery));
  EXPECT_EQ(program.viewer->SortingFolder(7), "E:\\Birds");
  EXPECT_EQ(program.viewer->FolderSubMenu[7]->Caption(), "ﾌｫﾙﾀﾞ7: Birds");
  EXPECT_EQ(program.viewer->SortingFolder(2), program.Path("Img\\2"));
  // A file without the section gets none.
  TempDir plain;
  ProgramFixture fresh(std::nullopt, plain.Path());
  fresh.Start();
  EXPECT_EQ(fresh.CloseAndReadSettings().find("[Folders]"), std::string::npos);
}

}  // namespace
