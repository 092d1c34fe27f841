/*
 * Tests that start the viewer program through ProgramFixture and check what start-up leaves
 * behind: working folders, window captions and places, menu checks, timer interval and global
 * flags. Several tests close the program and read the settings file back to check what is written,
 * including when that file cannot be written. The others drive the running windows with Win32
 * messages and PressKey to check shortcuts, focus moves, cursor overrides and exceptions thrown
 * from handlers. Each test builds the fixture, optionally with settings text, then calls Start
 * before inspecting windows; CloseAndReadSettings ends the program.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ProgramFixture.h"
#include "UserInput.h"
#include "core/SjisText.h"
#include "win32/Handles.h"

using namespace testing_support;

namespace {

// The buffer is zero-filled, so a failed call leaves an empty string rather than stray bytes.
std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  return folder;
}

// With no settings text, start-up must make the working folders, switch the current directory into
// temp and apply the defaults; closing then writes every section and key.
TEST(Frame, FirstRunWithoutSettingsUsesTheDefaultsAndWritesEveryKeyAtClose) {
  ProgramFixture program;
  program.Start();
  TViewerForm& viewer = *program.viewer;
  TControlForm& control = *program.control;
  // Only Img subfolders 0, 5 and 9 are sampled.
  for (const char* folder : {"Img", "Img\\0", "Img\\5", "Img\\9", "temp"}) {
    EXPECT_TRUE(FolderExists(program.Path(folder))) << folder;
  }
  // Start-up switches the process's current directory into temp.
  EXPECT_TRUE(sjis::SameText(CurrentFolder(), program.Path("temp")));
  EXPECT_EQ(viewer.Caption(), "Pixolet");
  EXPECT_EQ(viewer.Left(), 0);
  EXPECT_EQ(viewer.Top(), 0);
  EXPECT_EQ(control.Caption(), "ｺﾝﾄﾛｰﾙ");
  EXPECT_EQ(control.ClientHeight(), 55);
  EXPECT_EQ(control.ClientWidth(), 123);
  // The control window starts against the right edge of a 1024-pixel-wide screen: a window 131
  // wide would give Left=893.
  EXPECT_EQ(control.Left(), 1024 - control.Width());
  EXPECT_EQ(control.Top(), 0);
  EXPECT_TRUE(control.Visible());
  EXPECT_TRUE(control.StayOnTop());
  EXPECT_FALSE(program.output->Visible());
  EXPECT_TRUE(viewer.ControlMenu->Checked());
  EXPECT_TRUE(viewer.SearchSubDir->Checked());
  EXPECT_FALSE(viewer.AddAllFiles->Checked());
  EXPECT_FALSE(viewer.CenterMenu->Checked());
  EXPECT_FALSE(DebugEnabled);
  EXPECT_TRUE(GarbagePromptEnabled);
  EXPECT_EQ(PluginDir, program.Folder() + "\\susie\\");
  // The slide-show interval is held by both the viewer's timer and the control window's up-down,
  // 1000 in each by default.
  EXPECT_EQ(viewer.Timer.Interval(), 1000);
  EXPECT_EQ(control.UpDown.Position(), 1000);
  EXPECT_EQ(viewer.ViewState, 1);
  EXPECT_EQ(ui::Application::Get().Cursor(), ui::CursorOverride::Arrow);

  // The default control Left depends on the window's width, so the expected text takes it from the
  // live window.
  const std::string left = std::to_string(control.Left());
  // The whole file is compared, so section order, key order and CRLF line ends are all checked at
  // once; Open and Save both default to the program folder.
  EXPECT_EQ(program.CloseAndReadSettings(),
            "[Viewer]\r\nLeft=0\r\nTop=0\r\n"
            "[InitialDir]\r\nOpen=" + program.Folder() + "\r\nSave=" + program.Folder() + "\r\n"
            "[Control]\r\nVisible=1\r\nOption=0\r\nLeft=" + left + "\r\nTop=0\r\n"
            "[SlideShow]\r\nInterval=1000\r\n"
            "[Others]\r\nSearchSubDir=1\r\nAddAllFiles=0\r\nCenter=0\r\nGarbagePrompt=1\r\n"
            "[Susie]\r\nPlugIn=" + program.Folder() + "\\susie\\\r\n"
            "[Debug]\r\nEnable=0\r\n");
  // Closing hides both windows.
  EXPECT_FALSE(viewer.Visible());
  EXPECT_FALSE(control.Visible());
}

// Caption (with the shortcut after a tab), enabled, checked; "-" for a separator.
struct MenuRow {
  std::string text;
  bool enabled;
  bool checked;
};

// Reads a menu's items by position; captions longer than the 128-byte buffer come back cut short.
std::vector<MenuRow> MenuRows(HMENU menu) {
  std::vector<MenuRow> rows;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    // Aggregate initialisation sets cbSize, which the call requires, and zeroes every other
    // member.
    MENUITEMINFOA info{sizeof(info)};
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof(text);
    ::GetMenuItemInfoA(menu, i, TRUE, &info);
    // Separators are reported as an enabled, unchecked "-" whatever their state, so expected lists
    // can write them uniformly.
    if (info.fType & MFT_SEPARATOR) {
      rows.push_back({"-", true, false});
    } else {
      rows.push_back({text, !(info.fState & MFS_DISABLED), (info.fState & MFS_CHECKED) != 0});
    }
  }
  return rows;
}

// ASSERT on the size returns before the loop could index past the shorter vector.
void ExpectRows(HMENU menu, const std::vector<MenuRow>& expected) {
  const std::vector<MenuRow> rows = MenuRows(menu);
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].text, expected[i].text) << i;
    EXPECT_EQ(rows[i].enabled, expected[i].enabled) << expected[i].text;
    EXPECT_EQ(rows[i].checked, expected[i].checked) << expected[i].text;
  }
}

// Center=1 is the only setting given, so the centre command is the only checked top-level item;
// the rest show their state straight after start-up.
TEST(Frame, PopupMenuHoldsEveryCommandWithItsShortcutAndState) {
  ProgramFixture program("[Others]\r\nCenter=1\r\n");
  program.Start();
  const HMENU menu = program.viewer->PopupMenu.Handle();
  ExpectRows(menu, {{"次の画像\tCtrl+N", false, false},
                    {"前の画像\tCtrl+B", false, false},
                    {"-", true, false},
                    {"開く\tCtrl+O", true, false},
                    {"保存(BMP)\tCtrl+W", false, false},
                    {"保存(JPG)\tAlt+W", false, false},
                    {"-", true, false},
                    {"フルスクリーン表示\tCtrl+F", false, false},
                    {"サイズ可変表示\tCtrl+G", false, false},
                    {"画面中央に表示\tCtrl+C", true, true},
                    {"-", true, false},
                    {"オプション", true, false},
                    {"移動", false, false},
                    {"-", true, false},
                    {"スライドショウ", true, false},
                    {"-", true, false},
                    {"Pixoletを終了\tCtrl+Q", true, false}});
  // Submenus are fetched by position, and positions 11, 12 and 14 count separators: adding a
  // top-level item shifts them.
  ExpectRows(::GetSubMenu(menu, 11), {{"コントロールウィンドウを表示", true, true},
                                      {"-", true, false},
                                      {"フォルダ内のファイルを全て追加", true, false},
                                      {"サブディレクトリのファイルも検索", true, true},
                                      {"-", true, false},
                                      {"Plug-In ディレクトリを設定", true, false}});
  std::vector<MenuRow> folders;
  // Ten folder items, each with its digit alone as the shortcut, such as caption "ﾌｫﾙﾀﾞ3" with
  // shortcut 3.
  for (char digit = '0'; digit <= '9'; ++digit) folders.push_back({std::string("ﾌｫﾙﾀﾞ") + digit + "\t" + digit, true, false});
  // Nothing moved yet, nothing to take back.
  folders.push_back({"-", true, false});
  folders.push_back({"移動を元に戻す\tCtrl+Z", false, false});
  ExpectRows(::GetSubMenu(menu, 12), folders);
  ExpectRows(::GetSubMenu(menu, 14), {{"開始／終了", false, false}, {"エンドレスで繰り返す", true, false}});
}

// Each case starts a fresh program: Left=5000 is pulled back to the rightmost place and Top=-30 up
// to 0, while Left=-40 is kept; "$10" reads as hexadecimal 16.
TEST(Frame, WindowPlacesFromSettingsWithTheControlWindowClamps) {
  struct Case {
    const char* settings;
    int viewerLeft, viewerTop, controlLeft, controlTop;  // controlLeft kRightmost: the rightmost place
  };
  // INT_MIN marks the rightmost place because the real number depends on the control window's
  // width, known only after start-up.
  constexpr int kRightmost = INT_MIN;
  const Case cases[] = {
      {"[Control]\r\nLeft=5000\r\nTop=-30\r\n", 0, 0, kRightmost, 0},
      {"[Control]\r\nLeft=-40\r\nTop=20\r\n", 0, 0, -40, 20},
      {"[Viewer]\r\nLeft=120\r\nTop=80\r\n[Control]\r\nLeft=300\r\nTop=$10\r\n", 120, 80, 300, 16},
      // Negative viewer values are applied as read; the first layout then pulls the window in.
      {"[Viewer]\r\nLeft=-15\r\nTop=-7\r\n", 0, 0, kRightmost, 0},
  };
  for (const auto& c : cases) {
    ProgramFixture program(c.settings);
    program.Start();
    const int rightmost = 1024 - program.control->Width();
    EXPECT_EQ(program.viewer->Left(), c.viewerLeft) << c.settings;
    EXPECT_EQ(program.viewer->Top(), c.viewerTop) << c.settings;
    EXPECT_EQ(program.control->Left(), c.controlLeft == kRightmost ? rightmost : c.controlLeft) << c.settings;
    EXPECT_EQ(program.control->Top(), c.controlTop) << c.settings;
  }
}

// Values with a 0x or $ prefix are read as hexadecimal: 0x7D0 gives 2000 and $1 gives 1. "yes" is
// no number, so SearchSubDir keeps its default 1; nonzero values such as -1 and 2 read as on and
// are written back as 1.
TEST(Frame, HexadecimalAndOddValuesAreReadByTheirRulesAndWrittenBackPlainly) {
  ProgramFixture program(
      "[SlideShow]\r\nInterval=0x7D0\r\n"
      "[Others]\r\nSearchSubDir=yes\r\nAddAllFiles=-1\r\nCenter=2\r\nGarbagePrompt=0\r\n"
      "[Control]\r\nVisible=0\r\n[Debug]\r\nEnable=$1\r\n");
  program.Start();
  EXPECT_EQ(program.viewer->Timer.Interval(), 2000);
  EXPECT_EQ(program.control->UpDown.Position(), 2000);
  EXPECT_TRUE(program.viewer->SearchSubDir->Checked());  // a word gives the default
  EXPECT_TRUE(program.viewer->AddAllFiles->Checked());
  EXPECT_TRUE(program.viewer->CenterMenu->Checked());
  EXPECT_FALSE(GarbagePromptEnabled);
  EXPECT_FALSE(program.control->Visible());
  EXPECT_FALSE(program.viewer->ControlMenu->Checked());
  EXPECT_TRUE(DebugEnabled);
  // With Enable=1 the output window is shown at start-up.
  EXPECT_TRUE(program.output->Visible());
  const std::string ini = program.CloseAndReadSettings();
  // Only single lines are searched, since the file's other keys are not under test here.
  for (const char* line : {"Interval=2000\r\n", "SearchSubDir=1\r\n", "AddAllFiles=1\r\n", "Center=1\r\n",
                           "GarbagePrompt=0\r\n", "Visible=0\r\n", "Enable=1\r\n"}) {
    EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
  }
}

// 50 lies below the up-down's lowest value: the timer keeps 50, the up-down shows 100, and the
// file is written from the up-down, giving Interval=100.
TEST(Frame, IntervalOutsideTheUpDownRangeReachesTheTimerButNotTheFile) {
  ProgramFixture program("[SlideShow]\r\nInterval=50\r\n");
  program.Start();
  EXPECT_EQ(program.viewer->Timer.Interval(), 50);
  EXPECT_EQ(program.control->UpDown.Position(), 100);
  EXPECT_NE(program.CloseAndReadSettings().find("Interval=100\r\n"), std::string::npos);
}

// Option=1 opens the option panel at start, giving client height 144 instead of 55; each OptBtn
// click toggles it while Top stays where it was.
TEST(Frame, OptionPanelOpensFromSettingsAndItsStateIsSaved) {
  ProgramFixture program("[Control]\r\nOption=1\r\n");
  program.Start();
  EXPECT_TRUE(program.control->OptionPanelOpen);
  EXPECT_EQ(program.control->ClientHeight(), 144);
  const int top = program.control->Top();
  program.control->OptBtn.Click();
  EXPECT_EQ(program.control->ClientHeight(), 55);
  EXPECT_EQ(program.control->Top(), top);
  program.control->OptBtn.Click();
  EXPECT_EQ(program.control->ClientHeight(), 144);
  EXPECT_NE(program.CloseAndReadSettings().find("Option=1\r\n"), std::string::npos);
}

// Img\3 exists as a file, so making that folder fails: folder 2 before it is made, folder 4 after
// it and temp are not, and the current directory is left alone.
TEST(Frame, AWorkingFolderThatCannotBeMadeStopsTheRestAndStartUpGoesOn) {
  TempDir dir;
  ::CreateDirectoryA((dir / "Img").c_str(), nullptr);
  WriteFileBytes(dir / "Img\\3", "a file where a folder belongs");
  const std::string before = CurrentFolder();
  // The message box appears during construction, before Start; the viewer's double buffering and
  // file-drop style are then left off, yet Start still shows the windows.
  ProgramFixture program(std::nullopt, dir.Path());
  ASSERT_EQ(program.dialogs.messages.size(), 1u);
  EXPECT_EQ(program.dialogs.messages[0].caption, "Pixolet Std");
  EXPECT_TRUE(FolderExists(dir / "Img\\2"));
  EXPECT_FALSE(FolderExists(dir / "Img\\4"));
  EXPECT_FALSE(FolderExists(dir / "temp"));
  EXPECT_FALSE(program.viewer->DoubleBuffered());
  EXPECT_FALSE(::GetWindowLongA(program.viewer->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_EQ(CurrentFolder(), before);
  program.Start();
  EXPECT_EQ(program.viewer->ViewState, 1);
  EXPECT_TRUE(program.control->Visible());
}

// The settings file is opened with share mode 0, so the program's write at close fails.
TEST(Frame, AFailingWriteAtCloseLeavesTheOldFileAndTheProgramStillEnds) {
  const std::string old = "[Viewer]\r\nLeft=33\r\nTop=44\r\n[Others]\r\nCenter=1\r\n";
  ProgramFixture program(old);
  program.Start();
  program.viewer->SetLeft(100);
  {
    // Another program holds the file open without sharing it: every write fails.
    win32::File locked(::CreateFileA(program.Path("pixostd.ini").c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(locked);
    // Close runs inside the block so the file is held throughout; the block's end releases it
    // before it is read back.
    program.viewer->Close();
  }
  // The old bytes survive unchanged and no message box is shown, yet the application is still
  // marked terminated.
  EXPECT_EQ(ReadFileBytes(program.Path("pixostd.ini")), old);
  EXPECT_TRUE(program.dialogs.messages.empty());
  EXPECT_TRUE(ui::Application::Get().Terminated());
}

// While minimised, Left reports an off-screen place; the file must get the restored place, 120 and
// 90.
TEST(Frame, AMinimisedViewerIsSavedWhereItWillBeRestored) {
  ProgramFixture program("[Viewer]\r\nLeft=120\r\nTop=90\r\n");
  program.Start();
  ::ShowWindow(program.viewer->Handle(), SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(program.viewer->Handle()));
  EXPECT_NE(program.viewer->Left(), 120);  // off screen while minimised
  const std::string ini = program.CloseAndReadSettings();
  EXPECT_NE(ini.find("[Viewer]\r\nLeft=120\r\nTop=90\r\n"), std::string::npos) << ini;
}

// The exit command takes the same close path: the window hides, the settings file is written and
// the application terminates.
TEST(Frame, ExitCommandClosesLikeTheCloseBox) {
  ProgramFixture program;
  program.Start();
  program.viewer->ExitMenu->Click();
  EXPECT_FALSE(program.viewer->Visible());
  EXPECT_TRUE(FileExists(program.Path("pixostd.ini")));
  EXPECT_TRUE(ui::Application::Get().Terminated());
}

// WM_CLOSE only hides the control window and keeps its handle alive; the ControlMenu check follows
// visibility both ways.
TEST(Frame, ControlWindowCloseRequestHidesItInStepWithTheMenu) {
  ProgramFixture program;
  program.Start();
  ::SendMessageA(program.control->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(program.control->Handle()));
  EXPECT_FALSE(program.control->Visible());
  EXPECT_FALSE(program.viewer->ControlMenu->Checked());
  program.viewer->ControlMenu->Click();
  EXPECT_TRUE(program.control->Visible());
  EXPECT_TRUE(program.viewer->ControlMenu->Checked());
}

TEST(Frame, ShortcutsActOnlyWhileTheItemAndEveryMenuAboveItAreEnabled) {
  ProgramFixture program;
  program.Start();
  TViewerForm& viewer = *program.viewer;
  int moves = 0;
  viewer.FolderSubMenu[3]->onClick = [&] { ++moves; };
  int nexts = 0;
  viewer.NextMenu->onClick = [&] { ++nexts; };

  // The move submenu starts disabled, so the bare '3' does nothing even though folder item 3 is
  // enabled.
  PressKey(viewer.Handle(), '3');  // the move submenu is disabled
  PressKey(viewer.Handle(), 'N', true);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(nexts, 0);

  viewer.MoveMenu->SetEnabled(true);
  viewer.NextMenu->SetEnabled(true);
  PressKey(viewer.Handle(), '3');
  PressKey(viewer.Handle(), 'N', true);
  // A bare N is no shortcut, so the count stays at one.
  PressKey(viewer.Handle(), 'N');  // without Ctrl it is no shortcut
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(nexts, 1);

  // The same shortcuts work from the control window and its controls, but a
  // text box takes the keys that type: only those with Ctrl or Alt are shortcuts there.
  PressKey(program.control->Handle(), '3');
  // The bare '3' sent to the control window counts; the same key sent to TimeMemo is typed
  // instead, so moves reaches only 2.
  PressKey(program.control->TimeMemo.Handle(), '3');
  PressKey(program.control->NextBtn.Handle(), 'N', true);
  PressKey(program.control->TimeMemo.Handle(), 'N', true);
  // Ctrl+N counts from both NextBtn and TimeMemo, taking nexts from 1 to 3.
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(nexts, 3);

  // Disabling the item itself stops its shortcut even while the menus above it stay enabled.
  viewer.FolderSubMenu[3]->SetEnabled(false);
  PressKey(program.control->Handle(), '3');
  EXPECT_EQ(moves, 2);
}

TEST(Frame, ArrowKeysOnAPushButtonMoveTheFocusThroughTheControls) {
  ProgramFixture program;
  program.Start();
  TControlForm& control = *program.control;
  ::SetForegroundWindow(control.Handle());
  // Disabled buttons cannot take focus, so the buttons under test are enabled first.
  control.NextBtn.SetEnabled(true);
  control.PrevBtn.SetEnabled(true);
  control.NextBtn.SetFocus();
  ASSERT_TRUE(control.NextBtn.Focused());
  PressKey(control.NextBtn.Handle(), VK_RIGHT);
  EXPECT_TRUE(control.FNameCmbBox.Focused());
  control.NextBtn.SetFocus();
  PressKey(control.NextBtn.Handle(), VK_UP);
  EXPECT_TRUE(control.PrevBtn.Focused());
  // The filing buttons sit in the option panel: the moves go in and out of it.
  control.MoveBtn.SetEnabled(true);
  control.MoveBtn.SetFocus();
  // Left from MoveBtn in the option panel goes out to TimeMemo; Right from FolderOpenBtn goes out
  // to PrevBtn.
  PressKey(control.MoveBtn.Handle(), VK_LEFT);
  EXPECT_TRUE(control.TimeMemo.Focused());
  control.FolderOpenBtn.SetFocus();
  PressKey(control.FolderOpenBtn.Handle(), VK_RIGHT);
  EXPECT_TRUE(control.PrevBtn.Focused());
  // A key that is no shortcut and no arrow reaches the control's own handler.
  WORD seen = 0;
  // Returns nothing through the bool& flag; the test only records which key arrived.
  control.PrevBtn.onKeyDown = [&](WORD key, bool&) { seen = key; };
  PressKey(control.PrevBtn.Handle(), 'A');
  EXPECT_EQ(seen, 'A');
}

// Exceptions leaving click and shortcut handlers are caught in message handling and shown in a box
// with the exception's text; the next message is still handled.
TEST(Frame, AnExceptionEscapingAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
  ProgramFixture program;
  program.Start();
  program.control->OptBtn.onClick = [] { throw std::runtime_error("broken handler"); };
  ::SendMessageA(program.control->OptBtn.Handle(), BM_CLICK, 0, 0);
  ASSERT_EQ(program.dialogs.messages.size(), 1u);
  EXPECT_EQ(program.dialogs.messages[0].text, "broken handler");
  EXPECT_EQ(program.dialogs.messages[0].caption, "Pixolet Std");
  program.viewer->NextMenu->SetEnabled(true);
  program.viewer->NextMenu->onClick = [] { throw std::runtime_error("from a shortcut"); };
  PressKey(program.viewer->Handle(), 'N', true);
  ASSERT_EQ(program.dialogs.messages.size(), 2u);
  EXPECT_EQ(program.dialogs.messages[1].text, "from a shortcut");
  // Putting the real handler back shows the program still answers clicks after two exceptions.
  program.control->OptBtn.onClick = [&] { program.control->OptBtnClick(); };
  ::SendMessageA(program.control->OptBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(program.control->OptionPanelOpen);
}

// Only the control background, NextBtn and PrevBtn set the arrow; OptBtn leaves the override as it
// was.
TEST(Frame, MouseOverTheControlBackgroundOrNavigationButtonsShowsTheArrow) {
  ProgramFixture program;
  program.Start();
  struct Case {
    HWND target;
    bool arrow;
  };
  const Case cases[] = {{program.control->Handle(), true},
                        {program.control->NextBtn.Handle(), true},
                        {program.control->PrevBtn.Handle(), true},
                        {program.control->OptBtn.Handle(), false}};
  for (const auto& c : cases) {
    // The override is reset to Hidden before each move, so an Arrow result can come only from that
    // move.
    ui::Application::Get().SetCursor(ui::CursorOverride::Hidden);
    ::SendMessageA(c.target, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(ui::Application::Get().Cursor() == ui::CursorOverride::Arrow, c.arrow);
  }
}

// The override is for client areas: the sizing borders and the scroll bars keep
// the cursors the system gives them, whatever the override says.
TEST(Frame, CursorOverrideCoversClientAreasOnly) {
  // Enable=1 shows the output window, so it is checked along with the viewer.
  ProgramFixture program("[Debug]\r\nEnable=1\r\n");
  program.Start();
  struct Case {
    WORD hit;
    const char* systemCursor;  // null: the override decides
  };
  const Case cases[] = {{HTLEFT, IDC_SIZEWE},        {HTBOTTOM, IDC_SIZENS},
                        {HTBOTTOMRIGHT, IDC_SIZENWSE}, {HTTOPRIGHT, IDC_SIZENESW},
                        {HTVSCROLL, IDC_ARROW},      {HTCLIENT, nullptr}};
  for (HWND window : {program.viewer->Handle(), program.output->Handle()}) {
    for (const auto override : {ui::CursorOverride::Hidden, ui::CursorOverride::Arrow}) {
      for (const auto& c : cases) {
        ui::Application::Get().SetCursor(override);
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        ::SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(c.hit, WM_MOUSEMOVE));
        // Borders and scroll bars expect their system cursor under either override; the client
        // area expects the arrow under Arrow and no cursor under Hidden.
        const HCURSOR expected = c.systemCursor                          ? ::LoadCursor(nullptr, c.systemCursor)
                                 : override == ui::CursorOverride::Arrow ? ::LoadCursor(nullptr, IDC_ARROW)
                                                                         : nullptr;
        EXPECT_EQ(::GetCursor(), expected) << "hit " << c.hit << " override " << static_cast<int>(override);
      }
    }
  }
}

}  // namespace
