// The ten sorting folders: below Img beside the program, or where the
// settings file's [Folders] section puts each digit's.
#include "core/SjisText.h"
#include "core/SortingFolders.h"
#include "win32/FilePaths.h"
#include "win32/ProcessGlobals.h"
#include "viewer/Viewer.h"

// "." and ".." are resolved here, so that the menu names the folder itself
// and folders named in different ways are seen to share their parent.
void TViewerForm::SetSortingFolder(int digit, const std::string& value) {
  const std::string folder = sorting::ConfiguredFolder(AppDir, value);
  configuredFolders_[digit] = folder.empty() ? folder : win32::FullPathName(folder);
  FolderSubMenu[digit]->SetCaption(sorting::MenuCaption(digit, configuredFolders_[digit]));
}

std::string TViewerForm::SortingFolder(int digit) const {
  if (!configuredFolders_[digit].empty()) return configuredFolders_[digit];
  return AppDir + "\\Img\\" + std::to_string(digit);
}

// The parent that every configured folder shares, or Img when they share
// none (or none is configured): the place where the user's sorting happens.
std::string TViewerForm::SortingRoot() const {
  std::string shared;
  for (const std::string& folder : configuredFolders_) {
    if (folder.empty()) continue;
    const std::string parent = sjis::DirectoryOf(folder);
    // A drive's root has no parent to open.
    if (parent == folder) return AppDir + "\\Img";
    if (shared.empty()) {
      shared = parent;
    } else if (!win32::SamePathText(shared, parent)) {
      return AppDir + "\\Img";
    }
  }
  return shared.empty() ? AppDir + "\\Img" : shared;
}
