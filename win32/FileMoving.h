#pragma once
// Moving a file so that a failure loses nothing, on one volume or across two.
#include <string>

namespace win32 {

// Moves the file `source` to `target`, never replacing a file there. However
// it ends, the file is whole in exactly one of the two places under its own
// name: on one volume the move is a single rename; across volumes a copy is
// made under a scratch name in the target's folder, put in place by a rename
// and only then is the source deleted; when the source cannot be deleted the
// copy goes again. The file keeps its attributes. Throws Win32Error (with the
// system's code and no context) when the file stays where it was.
void MoveFileWhole(const std::string& source, const std::string& target);

// Creates `folder` with every missing folder above it. Throws Win32Error
// (with no context) when one cannot be made.
void CreateFolderTree(const std::string& folder);

}  // namespace win32
