// The system's open dialog itself, driven from inside its modal loop as a
// user's typing and OK button drive it.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ui/Dialogs.h"

using namespace testing_support;

namespace {

const char kTitle[] = "open-dialog-test";

std::function<void(HWND)> pendingStep;

void CALLBACK RunStep(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = ::FindWindowA("#32770", kTitle);
  if (!dialog) return;
  ::KillTimer(nullptr, timer);
  pendingStep(dialog);
}

// Shows the system's open dialog on `folder` and runs `step` on it once it is up.
bool ShowAndDrive(const std::string& folder, std::vector<std::string>& files, std::function<void(HWND)> step) {
  ui::FileDialogOptions options;
  options.title = kTitle;
  options.filter = "all|*.*";
  options.initialDir = folder;
  options.multiSelect = true;
  pendingStep = std::move(step);
  ::SetTimer(nullptr, 0, 20, RunStep);
  return ui::CurrentDialogs().OpenFiles(nullptr, options, files);
}

// The file-name box: an edit of its own in some versions, a combo box's in others.
void TypeFileNames(HWND dialog, const std::string& text) {
  if (!::SetDlgItemTextA(dialog, edt1, text.c_str())) ::SetDlgItemTextA(dialog, cmb13, text.c_str());
}

// A selection whose names take more than the 64 KiB the dialog was first given.
TEST(OpenDialog, ASelectionOfMoreThan64KiBOfNamesOpensEveryFile) {
  TempDir folder;
  std::string typed;
  std::vector<std::string> expected;
  for (int i = 0; i < 400; ++i) {
    const std::string name = std::to_string(1000 + i) + std::string(180, 'n') + ".bmp";
    WriteFileBytes(folder / name, "x");
    typed += "\"" + name + "\" ";
    expected.push_back(folder / name);
  }
  ASSERT_GT(typed.size(), 64u * 1024);
  std::vector<std::string> files;
  const bool opened = ShowAndDrive(folder.Path(), files, [&](HWND dialog) {
    TypeFileNames(dialog, typed);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  ASSERT_TRUE(opened);
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), expected.size());
  EXPECT_TRUE(files == expected);
}

// Beyond what the program gives the dialog: said, never a silently shorter list.
TEST(OpenDialog, ASelectionBeyondTheBufferIsRefusedInWords) {
  TempDir folder;
  std::string typed;
  size_t listed = folder.Path().size() + 1;  // the folder, then each name, each ended by a NUL
  for (int i = 0; listed <= 1024 * 1024 + 64 * 1024; ++i) {
    const std::string name = std::to_string(100000 + i) + std::string(180, 'n') + ".bmp";
    typed += "\"" + name + "\" ";
    listed += name.size() + 1;
  }
  std::vector<std::string> files;
  try {
    const bool opened = ShowAndDrive(folder.Path(), files, [&](HWND dialog) {
      TypeFileNames(dialog, typed);
      ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    ADD_FAILURE() << "opened " << opened << " with " << files.size() << " files";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("多すぎる"), std::string::npos) << e.what();
  }
}

}  // namespace
