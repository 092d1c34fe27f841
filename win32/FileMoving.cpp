#include "win32/FileMoving.h"

#include <windows.h>

#include "core/SjisText.h"
#include "win32/FilePaths.h"
#include "win32/Handles.h"
#include "win32/ScratchFile.h"
#include "win32/Win32Error.h"

namespace win32 {

namespace {

// The copy is the only one once the source is deleted: it must be on the
// disk, not in the cache, before that.
void FlushToDisk(const std::string& path) {
  File file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || !::FlushFileBuffers(file.Get())) ThrowLastError();
}

// A read-only file can be moved but not deleted: its flag is lifted for the
// deletion and put back when the deletion fails. A deletion counts only when
// the file is gone: Wine removes a file when its last handle closes and then
// ignores a refusal (a folder that cannot change), after DeleteFile has
// already said yes.
void DeleteSource(const std::string& path, DWORD attributes) {
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly) ::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  const bool deleted = ::DeleteFileA(path.c_str());
  const DWORD error = deleted ? ERROR_ACCESS_DENIED : ::GetLastError();
  if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  if (readOnly) ::SetFileAttributesA(path.c_str(), attributes);
  throw Win32Error(error);
}

// MoveFileEx with MOVEFILE_COPY_ALLOWED would do this too, but it reports
// success with the file in both places when the source cannot be deleted, and
// a failed copy can leave part of the file under the target's name.
void MoveAcrossVolumes(const std::string& source, const std::string& target) {
  const DWORD attributes = ::GetFileAttributesA(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) ThrowLastError();
  ScratchFile scratch(CreateScratchBeside(target));
  if (!::CopyFileA(source.c_str(), scratch.Path().c_str(), FALSE)) ThrowLastError();
  // Writable until the move is done: it is flushed, and it may have to go again.
  ::SetFileAttributesA(scratch.Path().c_str(), FILE_ATTRIBUTE_NORMAL);
  FlushToDisk(scratch.Path());
  // No replacing: a file that took the name meanwhile stays, and the copy goes.
  if (!::MoveFileExA(scratch.Path().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) ThrowLastError();
  scratch.Keep();
  ScratchFile placed(target);
  DeleteSource(source, attributes);
  placed.Keep();
  // Only the flags are lost when this fails; the file is whole.
  ::SetFileAttributesA(target.c_str(), attributes);
}

}  // namespace

void MoveFileWhole(const std::string& source, const std::string& target) {
  // Without MOVEFILE_COPY_ALLOWED this is a rename or nothing, and it never replaces.
  if (::MoveFileExA(source.c_str(), target.c_str(), 0)) return;
  if (::GetLastError() != ERROR_NOT_SAME_DEVICE) ThrowLastError();
  MoveAcrossVolumes(source, target);
}

void CreateFolderTree(const std::string& folder) {
  // An empty folder is the current one.
  if (folder.empty() || IsExistingFolder(folder)) return;
  const std::string parent = sjis::DirectoryOf(folder);
  // A drive's root or a share is no folder to make; its failure is the child's.
  if (!parent.empty() && parent != folder) CreateFolderTree(parent);
  if (::CreateDirectoryA(folder.c_str(), nullptr)) return;
  const DWORD error = ::GetLastError();
  // Made by someone else meanwhile is as good; a file of that name is not.
  if (!IsExistingFolder(folder)) throw Win32Error(error);
}

}  // namespace win32
