/*
 * Tests how plug-in libraries are loaded into the global PluginTable, how their descriptions are
 * logged, how their archive flags are set, and how the plug-in folder command behaves. The tests
 * copy built test plug-ins into temporary folders, load them with LoadPlugins or LoadPlugin, and
 * then inspect PluginCount, the rows and the debug log. The fixture's TearDown unloads the
 * libraries and resets the table afterwards. The folder-command tests use a message-only window
 * whose command runs while a plug-in call is still on the stack, to check that a reload or unload
 * asked for there waits until the plug-in returns.
 */
#include <algorithm>
#include <functional>
#include <set>

#include "PluginTestSupport.h"
#include "win32/ProcessGlobals.h"
#include "plugins/SpiFunc.h"

using namespace plugin_testing;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

namespace {

using PluginTableTest = PluginHostTest;

// Duplicate names collapse in the set, so a size check on it also shows the names are distinct.
std::set<std::string> LoadedNames() {
  std::set<std::string> names;
  for (int row = 0; row < PluginCount; ++row) names.insert(PluginTable[row].fileName);
  return names;
}

TEST_F(PluginTableTest, LoadsEveryLibraryNamedSpiWhateverItsCaseAndAttributes) {
  TempDir dir;
  CopyPlugin("tpic", dir / "plain.spi");
  CopyPlugin("tpic", dir / "CAPITAL.SPI");
  CopyPlugin("tpic", dir / "hidden.spi");
  CopyPlugin("tpic", dir / "readonly.spi");
  // other.dll lacks the .spi extension, folder.spi below is a directory, and broken.spi is not a
  // library, so none of these three may load.
  CopyPlugin("tpic", dir / "other.dll");
  ::SetFileAttributesA((dir / "hidden.spi").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  ::SetFileAttributesA((dir / "readonly.spi").c_str(), FILE_ATTRIBUTE_READONLY);
  ::CreateDirectoryA((dir / "folder.spi").c_str(), nullptr);
  testing_support::WriteFileBytes(dir / "broken.spi", "not a library at all");

  // The folder is passed with a trailing backslash, as every caller here passes it.
  LoadPlugins(dir.Path() + "\\");

  // An upper-case extension, hidden and system attributes, and a read-only attribute all still
  // load.
  EXPECT_EQ(LoadedNames(), (std::set<std::string>{"plain.spi", "CAPITAL.SPI", "hidden.spi", "readonly.spi"}));
  for (int row = 0; row < PluginCount; ++row) {
    EXPECT_NE(PluginTable[row].handle, nullptr);
    // Loading alone leaves every row's archive flag false.
    EXPECT_FALSE(PluginTable[row].isArchive);
  }
}

TEST_F(PluginTableTest, AFolderOfThreeHundredLibrariesFillsTheTableAndNoMore) {
  TempDir dir;
  // 300 copies of one library under different names; the table takes 256 of them, and the
  // LoadPlugin after that is refused.
  for (int i = 0; i < 300; ++i) CopyPlugin("tpic", dir / (std::to_string(i) + ".spi"));
  LoadPlugins(dir.Path() + "\\");
  EXPECT_EQ(PluginCount, 256);
  EXPECT_EQ(LoadedNames().size(), 256u);
  LoadPlugin(BuiltPlugin("tarc"));
  EXPECT_EQ(PluginCount, 256);
}

TEST_F(PluginTableTest, AMissingOrFailingLibraryLeavesItsRowFreeAndAMissingFolderLoadsNothing) {
  TempDir dir;
  // The file starts with the MZ signature but is no valid image, so loading it fails.
  testing_support::WriteFileBytes(dir / "broken.spi", "MZ but nothing else");
  LoadPlugin(BuiltPlugin("tpic"));
  LoadPlugin(dir / "broken.spi");
  LoadPlugin(dir / "absent.spi");
  LoadPlugin(dir.Path());
  // Only tpic took a row, and the failures left no gap, so tarc goes into row 1.
  EXPECT_EQ(PluginCount, 1);
  LoadPlugin(BuiltPlugin("tarc"));
  ASSERT_EQ(PluginCount, 2);
  EXPECT_EQ(PluginTable[1].fileName, "tarc.spi");

  // The count falls from 2 to 0, so LoadPlugins discards the earlier rows even when the folder
  // does not exist.
  LoadPlugins(dir / "nowhere\\");
  EXPECT_EQ(PluginCount, 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(PluginTableTest, DescriptionIsLoggedInFourLinesAndTheApiVersionSetsTheArchiveFlag) {
  for (const auto* name : {"tpic", "tarc", "tlower"}) LoadPlugin(BuiltPlugin(name));
  ASSERT_EQ(PluginCount, 3);
  for (int row = 0; row < 3; ++row) LogPluginInfo(row);
  // Info 1 is " \ttpic \r\n" in tpic, and the logged "tpic" shows that the surrounding spaces, tab
  // and line break are trimmed; the format line joins info 2 and info 3 with ": " and ends in ";
  // ".
  const std::vector<std::string> expected = {
      "----------------------------------------", "APIバージョン : 00IN",
      "Plug-in名     : tpic",                      "ファイル形式  : *.tpic: Test picture; ",
      "----------------------------------------", "APIバージョン : 00AM",
      "Plug-in名     : tarc",                      "ファイル形式  : *.tarc: Test archive; ",
      "----------------------------------------", "APIバージョン : 00in",
      "Plug-in名     : tlower",                    "ファイル形式  : *.tpic: Test picture; "};
  EXPECT_EQ(Log(), expected);
  EXPECT_FALSE(PluginTable[0].isArchive);
  EXPECT_TRUE(PluginTable[1].isArchive);
  // Only the exact text "00IN" marks a picture plug-in; any other version counts as an archive.
  EXPECT_TRUE(PluginTable[2].isArchive);  // "00in" is not "00IN"
}

TEST_F(PluginTableTest, WithoutGetPluginInfoOrAnInfoZeroAnswerTheFlagIsNotTakenFromTheVersion) {
  LoadPlugin(BuiltPlugin("tbare"));
  LoadPlugin(BuiltPlugin("tpic"));
  PluginTable[0].isArchive = true;
  PluginTable[1].isArchive = true;
  Control(1).apiVersion[0] = '\0';  // info 0 answers 0
  LogPluginInfo(0);
  LogPluginInfo(1);
  // tbare has no GetPluginInfo, so its flag is reset to false and nothing is logged for it.
  EXPECT_FALSE(PluginTable[0].isArchive);
  // tpic's info 0 gave no answer, so its flag keeps the true set above and no separator or version
  // line is logged.
  EXPECT_TRUE(PluginTable[1].isArchive);
  const std::vector<std::string> expected = {"Plug-in名     : tpic", "ファイル形式  : *.tpic: Test picture; "};
  EXPECT_EQ(Log(), expected);
}

TEST_F(PluginTableTest, WithDebuggingOffNothingIsLoggedButFlagsAreSet) {
  // With logging off, LoadBuilt's LogPluginInfo calls still set the archive flags.
  DebugEnabled = false;
  LoadBuilt({"tpic", "tarc"});
  bool isArchive = false;
  EXPECT_EQ(PluginIsSupported(0, BuiltPlugin("tpic"), isArchive), 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(PluginTable[0].isArchive);
  EXPECT_TRUE(PluginTable[1].isArchive);
}

TEST_F(PluginTableTest, ACrashingGetPluginInfoCountsAsNoAnswer) {
  LoadPlugin(BuiltPlugin("tarc"));
  // faultInfoFrom starts at 0, so every info call crashes, including info 0.
  Control(0).faultPlaces = kInPluginInfo;
  for (const auto kind : {kAccessViolation, kRaisedException}) {
    Control(0).faultKind = kind;
    LogPluginInfo(0);
  }
  EXPECT_FALSE(PluginTable[0].isArchive);
  // Each crashing call leaves only an empty format line, and the flag stays false.
  EXPECT_EQ(Log(), (std::vector<std::string>(2, "ファイル形式  : ")));
}

TEST_F(PluginTableTest, APluginIsNotAskedAgainAfterItsGetPluginInfoCrashed) {
  struct Case {
    int32_t crashFrom;
    uint32_t calls;
    std::vector<std::string> log;
  };
  // Traced: crashFrom 0 crashes on the first call; crashFrom 1 logs the version, then crashes on
  // info 1 after 2 calls; crashFrom 3 logs info 0 to 2, then crashes on info 3 after 4 calls, so
  // the format line holds the pattern without the description or the "; ".
  const Case cases[] = {
      {0, 1, {"ファイル形式  : "}},
      {1, 2, {"----------------------------------------", "APIバージョン : 00AM", "ファイル形式  : "}},
      {3, 4,
       {"----------------------------------------", "APIバージョン : 00AM", "Plug-in名     : tarc",
        "ファイル形式  : *.tarc"}},
  };
  LoadPlugin(BuiltPlugin("tarc"));
  Control(0).faultPlaces = kInPluginInfo;
  Control(0).faultKind = kAccessViolation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crashFrom);
    ClearLog();
    // The control block lives in the loaded library across cases, so the count is reset each time.
    Control(0).pluginInfoCalls = 0;
    Control(0).faultInfoFrom = c.crashFrom;
    LogPluginInfo(0);
    EXPECT_EQ(Control(0).pluginInfoCalls, c.calls);
    EXPECT_EQ(Log(), c.log);
  }
}

TEST_F(PluginTableTest, UnloadedRowsAreNeverCalled) {
  LoadBuilt({"tpic"});
  // After UnloadPlugins row 0 gives 0 and false, and nothing reaches the log.
  UnloadPlugins();
  bool isArchive = true;
  EXPECT_EQ(PluginIsSupported(0, BuiltPlugin("tpic"), isArchive), 0);
  EXPECT_FALSE(isArchive);
  LogPluginInfo(0);
  EXPECT_TRUE(Log().empty());
}

// first_ holds two tpic copies, a.spi and b.spi; second_ holds tarc, also named a.spi, so only the
// archive flag and the log tell which folder was loaded.
class PluginFolderCommandTest : public PluginHostTest {
 protected:
  void SetUp() override {
    PluginHostTest::SetUp();
    CopyPlugin("tpic", first_ / "a.spi");
    CopyPlugin("tpic", first_ / "b.spi");
    CopyPlugin("tarc", second_ / "a.spi");
    // ChangePluginFolder opens its dialog at PluginDir, so PluginDir is set to the folder actually
    // loaded.
    PluginDir = first_.Path() + "\\";
    LoadPlugins(PluginDir);
    // Describing the rows sets their archive flags before the log is cleared.
    for (int row = 0; row < PluginCount; ++row) LogPluginInfo(row);
    ClearLog();
  }
  void TearDown() override {
    PluginHostTest::TearDown();
    // PluginDir is a process-wide global, so it is emptied to keep later tests from inheriting it.
    PluginDir.clear();
  }
  TempDir first_, second_;
};

TEST_F(PluginFolderCommandTest, OkReloadsAndDescribesThePluginsOfTheChosenFolder) {
  ScriptedDialogs dialogs;
  // The dialog answers with second_ without a trailing backslash; the host adds one, reloads, and
  // logs four lines for the single tarc row.
  dialogs.folderAnswers.push_back(second_.Path());
  ChangePluginFolder(nullptr);

  // The dialog was opened at the folder loaded before.
  ASSERT_EQ(dialogs.folderRequests, (std::vector<std::string>{first_.Path() + "\\"}));
  EXPECT_EQ(PluginDir, second_.Path() + "\\");
  ASSERT_EQ(PluginCount, 1);
  EXPECT_TRUE(PluginTable[0].isArchive);
  EXPECT_EQ(Log().size(), 4u);
  EXPECT_EQ(Log()[1], "APIバージョン : 00AM");
}

// A window that runs a command when it gets WM_APP, as a menu command of the
// program would when its message arrives inside a plug-in's message loop.
class CommandWindow {
 public:
  explicit CommandWindow(std::function<void()> command) : command_(std::move(command)) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PixoletTestCommand";
    ::RegisterClassA(&windowClass);
    // HWND_MESSAGE makes a message-only window, which is never shown but still receives posted
    // messages.
    hwnd_ = ::CreateWindowExA(0, "PixoletTestCommand", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~CommandWindow() { ::DestroyWindow(hwnd_); }
  // The handle is narrowed to the 32-bit postTarget field of the control block; the plug-in widens
  // it back before posting.
  uint32_t Handle() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd_)); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The object pointer is stored only after CreateWindowExA returns, so messages sent during
    // creation find no pointer, hence the null check.
    auto* self = reinterpret_cast<CommandWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_APP && self) self->command_();
    return msg == WM_APP ? 0 : ::DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  std::function<void()> command_;
  HWND hwnd_ = nullptr;
};

TEST_F(PluginFolderCommandTest, AReloadOrUnloadAskedForInsideAPluginsMessageLoopWaitsForItsReturn) {
  struct Case {
    const char* what;
    std::function<void()> command;
    std::string dirAfter;
    std::vector<std::string> logAfterAnswer;
  };
  const std::string second = second_.Path() + "\\";
  // In one case the command chooses second_ in the folder dialog; in the other it unloads
  // everything, as closing the program would.
  const Case cases[] = {
      {"plug-in folder chosen", [] { ChangePluginFolder(nullptr); }, second,
       {"----------------------------------------", "APIバージョン : 00AM", "Plug-in名     : tarc",
        "ファイル形式  : *.tarc: Test archive; "}},
      {"program closed", [] { UnloadPlugins(); }, first_.Path() + "\\", {}},
  };
  ScriptedDialogs dialogs;
  testing_support::WriteFileBytes(first_ / "x.tpic", SmallPictureFile());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case restores the two-row table of first_, because the previous case's deferred command
    // replaced it or emptied it.
    PluginDir = first_.Path() + "\\";
    UnloadPlugins();
    LoadPlugins(PluginDir);
    ASSERT_EQ(PluginCount, 2);
    ClearLog();
    // One dialog answer per case; the unload case leaves it unused.
    dialogs.folderAnswers.assign(1, second_.Path());
    int32_t countSeenInside = -1;
    CommandWindow window([&] {
      c.command();
      countSeenInside = PluginCount;
    });
    // Row 0 posts WM_APP to this window from its own message loop inside the by-handle IsSupported
    // call, so the command runs while plug-in code is on the stack.
    Control(0).postTarget = window.Handle();
    Control(0).postMessage = WM_APP;
    bool isArchive = true;
    // The plug-in's code runs on after the command and gives its own answer.
    EXPECT_EQ(PluginIsSupported(0, first_ / "x.tpic", isArchive), 1);
    EXPECT_FALSE(isArchive);
    // Inside the command the table still showed both rows.
    EXPECT_EQ(countSeenInside, 2) << "the table changed under the plug-in";
    // Then the change is made.
    EXPECT_EQ(::GetModuleHandleA((first_ / "a.spi").c_str()), nullptr);
    EXPECT_EQ(PluginDir, c.dirAfter);
    const auto log = Log();
    ASSERT_GE(log.size(), 3u);
    // The first three lines are the separator, the file name and the support verdict; any lines
    // after them come from the deferred command.
    EXPECT_EQ(log[2], "サポート有無  : あり（x.tpic）");
    EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.end()), c.logAfterAnswer);
  }
}

TEST_F(PluginFolderCommandTest, CancelChangesNothing) {
  ScriptedDialogs dialogs;
  // An empty answer stands for Cancel in the folder dialog.
  dialogs.folderAnswers.push_back(std::nullopt);
  const HMODULE before = PluginTable[0].handle;
  ChangePluginFolder(nullptr);
  EXPECT_EQ(PluginDir, first_.Path() + "\\");
  EXPECT_EQ(PluginCount, 2);
  // The same module handle shows that nothing was reloaded.
  EXPECT_EQ(PluginTable[0].handle, before);
  EXPECT_TRUE(Log().empty());
}

}  // namespace

namespace {

TEST_F(PluginTableTest, ALibraryThatAPluginNeedsIsNeverTakenFromTheCurrentFolder) {
  TempDir dir;
  // tneeds takes its description from an import of tdepend.dll, so it cannot load without that
  // library.
  CopyPlugin("tneeds", dir / "needs.spi");
  const std::string built = BuiltPlugin("tpic");
  const std::string builtFolder = built.substr(0, built.rfind('\\'));
  char saved[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, saved);
  ::SetCurrentDirectoryA((builtFolder + "\\impostor").c_str());

  LoadPlugins(dir.Path() + "\\");
  EXPECT_EQ(PluginCount, 0);
  ::CopyFileA((builtFolder + "\\depend\\tdepend.dll").c_str(), (dir / "tdepend.dll").c_str(), FALSE);
  LoadPlugins(dir.Path() + "\\");
  ASSERT_EQ(PluginCount, 1);
  LogPluginInfo(0);
  EXPECT_EQ(Log()[2], "Plug-in名     : depend");

  ::SetCurrentDirectoryA(saved);
  // The current directory is restored first, then the library is unloaded.
  UnloadPlugins();
}

}  // namespace
