// The three ways paths come into the file list: files dropped on the viewer
// (or on the control window), the open dialog and the command line.
#include <windows.h>
#include <shellapi.h>

#include "win32/ProcessGlobals.h"
#include "control/Control.h"
#include "core/SjisText.h"
#include "plugins/SpiFunc.h"
#include "ui/Dialogs.h"
#include "win32/FilePaths.h"
#include "win32/Win32Error.h"
#include "viewer/Viewer.h"

namespace {

const char kOpenFilter[] =
    "すべてのﾌｧｲﾙ (*.*)|*.*|すべてのｸﾞﾗﾌｨｯｸﾌｧｲﾙ |*.bmp;*.jpg;*.ico;*.emf;*.wmf;*.gif;*.mag;*.pcd;*.pi;*.pic;"
    "*.p2;*.tif;*.hg;*.q4;*.jpe;*.mki;*.jpeg;*.jpe|ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp|ｱｲｺﾝ (*.ico)|*.ico|"
    "ｴﾝﾊﾝｽ ﾒﾀﾌｧｲﾙ (*.emf)|*.emf|ﾒﾀﾌｧｲﾙ (*.wmf)|*.wmf";

// Path i of a drop, whole, however long.
std::string DroppedPath(HDROP drop, UINT index) {
  std::string path(::DragQueryFileA(drop, index, nullptr, 0) + 1, '\0');
  path.resize(::DragQueryFileA(drop, index, path.data(), static_cast<UINT>(path.size())));
  return path;
}

// Gives a drop back to the system however its reading ends.
class DropRelease {
 public:
  explicit DropRelease(HDROP drop) : drop_(drop) {}
  ~DropRelease() { ::DragFinish(drop_); }
  DropRelease(const DropRelease&) = delete;
  DropRelease& operator=(const DropRelease&) = delete;

 private:
  HDROP drop_;
};

// The paths of a drop, in the order the drop gives them; the drop is released
// as soon as they are read, whatever is done with them and whenever.
std::vector<std::string> TakeDroppedPaths(HDROP drop) {
  const DropRelease release(drop);
  std::vector<std::string> paths;
  const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) paths.push_back(DroppedPath(drop, i));
  return paths;
}

}  // namespace

void TViewerForm::SetUpOpenDialog() {
  OpenDialog.filter = kOpenFilter;
  OpenDialog.filterIndex = 1;
  OpenDialog.multiSelect = true;
}

// Relative command-line paths mean the folder the program was started from,
// which stops being the current folder as soon as the window is made.
void TViewerForm::NoteCommandLine() {
  commandLinePaths_.clear();
  for (const std::string& argument : ProgramArguments()) {
    commandLinePaths_.push_back(argument.empty() ? argument : win32::FullPathName(argument));
  }
}

void TViewerForm::BeginIntake() {
  DropReadAhead();
  FNameListBox.Clear();
  ControlForm->FNameCmbBox.Clear();
  CurrentIndex = 0;
}

void TViewerForm::ShowNoFile() {
  UpdateNavigation();
  ShowErrorPicture();
  SetViewerCaption("Error!! No File");
}

// The new list stands but nothing of it was loaded: caption, picture and
// navigation say so, rather than go on describing the old list.
void TViewerForm::ShowListNotLoaded() {
  UpdateNavigation();
  ShowLoadError(FileCount != 0 ? FNameListBox.Item(CurrentIndex) : std::string("No File"));
  LayoutPicture(SourceBitmap);
}

void TViewerForm::WMDropFiles(HDROP drop) {
  const std::vector<std::string> paths = TakeDroppedPaths(drop);
  if (PutOffDuringLoad([this, paths] { TakeInDrop(paths); })) return;
  TakeInDrop(paths);
}

void TViewerForm::TakeInDrop(const std::vector<std::string>& paths) {
  BeginIntake();
  EnableFileCommands();
  bool first = true;
  for (const std::string& path : paths) {
    // Cut to the system's limit it would name another file, perhaps one that exists.
    if (path.size() >= MAX_PATH) {
      LogLine("長すぎるパスは追加しません : " + path);
      continue;
    }
    AddPath(path, first);
    first = false;
  }
  RefillNameMirror();
  SetFileCount(FNameListBox.Count());
  if (FileCount != 0) {
    LoadPicture(FNameListBox.Item(CurrentIndex));
  } else {
    ShowNoFile();
  }
  LayoutPicture(SourceBitmap);
  ::SetForegroundWindow(Handle());
  ReadNextAhead(1);
}

void TViewerForm::OpenMenuClick() {
  if (PutOffDuringLoad([this] { OpenMenu->Click(); })) return;
  std::vector<std::string> files;
  if (ui::CurrentDialogs().OpenFiles(Handle(), OpenDialog, files)) {
    BeginIntake();
    for (size_t i = 0; i < files.size(); ++i) AddPath(files[i], i == 0);
    RefillNameMirror();
    SetFileCount(FNameListBox.Count());
    EnableFileCommands();
    const std::string temp = AppDir + "\\temp";
    if (!::SetCurrentDirectoryA(temp.c_str())) {
      const DWORD error = ::GetLastError();
      ShowListNotLoaded();
      throw win32::Win32Error(error, temp);
    }
    if (FileCount != 0) {
      LoadPicture(FNameListBox.Item(CurrentIndex));
    } else {
      ShowNoFile();
    }
    OpenDialog.initialDir = sjis::DirectoryOf(files.front());
  }
  LayoutPicture(SourceBitmap);
  ReadNextAhead(1);
}

void TViewerForm::TakeInCommandLine() {
  if (commandLinePaths_.empty()) return;
  BeginIntake();
  for (size_t i = 0; i < commandLinePaths_.size(); ++i) AddPath(commandLinePaths_[i], i == 0);
  RefillNameMirror();
  SetFileCount(FNameListBox.Count());
  EnableFileCommands();
  LoadPicture(FileCount > 0 ? FNameListBox.Item(CurrentIndex) : std::string("No File"));
}
