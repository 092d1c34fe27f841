// Filing the current file: into one of the ten sorting folders and back
// again, into the recycle bin, and opening the sorting folder in the shell.
#include <windows.h>
#include <shellapi.h>

#include "win32/ProcessGlobals.h"
#include "core/ArchiveEntryPath.h"
#include "core/SjisText.h"
#include "core/SortingFolders.h"
#include "ui/Dialogs.h"
#include "win32/FileMoving.h"
#include "win32/FilePaths.h"
#include "win32/Win32Error.h"
#include "viewer/Viewer.h"

namespace {

// The error box says what could not be done, with the paths, after the
// system's reason.
[[noreturn]] void Rethrow(const win32::Win32Error& error, const std::string& what) {
  throw win32::Win32Error(error.Code(), what);
}

void CreateFolderFor(const std::string& folder, const char* what) {
  try {
    win32::CreateFolderTree(folder);
  } catch (const win32::Win32Error& error) {
    Rethrow(error, std::string(what) + "\r\n" + folder);
  }
}

void MoveForFiling(const std::string& from, const std::string& to, const char* what) {
  try {
    win32::MoveFileWhole(from, to);
  } catch (const win32::Win32Error& error) {
    Rethrow(error, std::string(what) + "\r\n" + from + "\r\n→ " + to);
  }
}

void ShowCaution(HWND owner, const std::string& text) {
  ui::CurrentDialogs().ShowMessage(owner, text, "Caution", MB_OK);
}

}  // namespace

// The entry follows its file; the picture, the caption and the drop-down list
// show only the file name, which a move keeps, so nothing else changes.
void TViewerForm::FileMove(int folder) {
  if (RefuseDuringLoad()) return;
  const std::optional<std::string> entry = CurrentEntry();
  // An archive member names no file of its own: there is nothing to move.
  if (!entry || archive_entry::IsMemberEntry(*entry)) return;
  const std::string target = sorting::PathIn(SortingFolder(folder), sjis::FileNamePart(*entry));
  if (win32::IsExistingFile(target)) {
    ShowCaution(Handle(), "同名ファイルが存在します");
    return;
  }
  // A file gone since it was listed has nothing to move, and showing its
  // entry says so already.
  if (!win32::IsExistingFile(*entry)) return;
  // A folder of the user's may be new, or gone since the last move.
  CreateFolderFor(SortingFolder(folder), "移動先のフォルダを作成できません");
  MoveForFiling(*entry, target, "ファイルを移動できません");
  DropReadAhead();
  FNameListBox.Delete(CurrentIndex);
  FNameListBox.Insert(CurrentIndex, target);
  moveHistory_.push_back({*entry, target});
  UpdateUndoMove();
}

// A file gone from the sorting folder can never come back: its move is
// forgotten, so that the next undo reaches the move before it. A taken old
// place or a failure keeps the move, to be taken back once that is mended.
void TViewerForm::UndoMoveMenuClick() {
  if (RefuseDuringLoad()) return;
  if (moveHistory_.empty()) return;
  const FiledMove last = moveHistory_.back();
  if (!win32::IsExistingFile(last.to)) {
    moveHistory_.pop_back();
    UpdateUndoMove();
    ShowCaution(Handle(), "ファイルが見つかりません\r\n" + last.to);
    return;
  }
  if (::GetFileAttributesA(last.from.c_str()) != INVALID_FILE_ATTRIBUTES) {
    ShowCaution(Handle(), "同名ファイルが存在します");
    return;
  }
  PutBack(last);
  moveHistory_.pop_back();
  UpdateUndoMove();
}

// The file goes back even when its entry has left the list; every entry that
// names it follows it, wherever the list has put them since.
void TViewerForm::PutBack(const FiledMove& move) {
  CreateFolderFor(sjis::DirectoryOf(move.from), "元のフォルダを作成できません");
  MoveForFiling(move.to, move.from, "ファイルを元に戻せません");
  RepointEntries(move.to, move.from);
}

void TViewerForm::RepointEntries(const std::string& from, const std::string& to) {
  DropReadAhead();
  for (int index = 0; index < FNameListBox.Count(); ++index) {
    if (!win32::SamePathText(FNameListBox.Item(index), from)) continue;
    FNameListBox.Delete(index);
    FNameListBox.Insert(index, to);
  }
}

void TViewerForm::UpdateUndoMove() { UndoMoveMenu->SetEnabled(!moveHistory_.empty()); }

// The shell asks first unless the settings say not to; its own dialogs are the
// only messages, and the viewer keeps the entry (showing it again finds no file).
// Without the question the shell would delete for good a file that the bin
// cannot take (too large, on a drive without a bin): it still warns about that.
void TViewerForm::RecycleCurrentFile(HWND owner) {
  if (RefuseDuringLoad()) return;
  const std::optional<std::string> entry = CurrentEntry();
  // An archive member is no file of its own, even where its entry's text
  // happens to name one: the bin must never get a file the user did not see.
  if (!entry || archive_entry::IsMemberEntry(*entry) || !win32::IsExistingFile(*entry)) return;
  const std::string from = *entry + '\0' + '\0';
  const WORD flags =
      GarbagePromptEnabled ? FOF_ALLOWUNDO : FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING;
  ui::CurrentDialogs().ShellFileOperation(owner, FO_DELETE, from, flags);
  DropReadAhead();
}

void TViewerForm::OpenSortingFolder(HWND owner) {
  ui::CurrentDialogs().ShellOpen(owner, "open", SortingRoot(), SW_SHOW);
}
