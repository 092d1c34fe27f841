#pragma once
// The ten sorting folders of the digit keys: where a folder named in the
// settings file lies, how a file's path in it is made, and how the move menu
// names it. Shift-JIS throughout.
#include <string>
#include <string_view>

namespace sorting {

// The folder that a settings value names, not yet normalised ("." and ".."
// are the system's to resolve): a path with a drive or a UNC server as it
// stands, a path that begins with one backslash on the program folder's drive
// or share, anything else below the program folder. '/' counts as '\';
// trailing backslashes are dropped except at a drive's root. Empty for an
// empty value: the digit keeps its folder below "Img".
std::string ConfiguredFolder(std::string_view appDir, std::string_view value);

// `name` in `folder`, with one backslash between them also at a drive's root.
std::string PathIn(std::string_view folder, std::string_view name);

// The text of a digit's item in the move menu: "ﾌｫﾙﾀﾞ3" for the folder below
// "Img", "ﾌｫﾙﾀﾞ3: name" for a folder of the user's (a drive's root by its whole
// path). The menu takes '&' for the mark of a mnemonic, so a name's own '&' is
// doubled to show as itself.
std::string MenuCaption(int digit, std::string_view configuredFolder);

}  // namespace sorting
