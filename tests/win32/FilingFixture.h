#pragma once
// The program with real pictures to file: dropped on the viewer, moved into
// the sorting folders, looked for on disk.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "codecs/BmpWriter.h"

namespace testing_support {

// A 24-bit BMP whose every pixel differs in all three channels, red and blue
// running opposite ways, so that swapped channels or rows cannot pass.
inline std::string GradientBmp(int width, int height) {
  const size_t stride = codecs::DibStride(width, codecs::PixelLayout::Bits24);
  std::vector<uint8_t> rows(stride * height), file;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rows[y * stride + x * 3];
      p[0] = uint8_t(255 - x * 255 / width);  // blue
      p[1] = uint8_t(y * 255 / height);       // green
      p[2] = uint8_t(x * 255 / width);        // red
    }
  }
  codecs::EncodeBmp({width, height, codecs::PixelLayout::Bits24, {}}, {rows.data(), ptrdiff_t(stride)}, file);
  return std::string(file.begin(), file.end());
}

inline std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The names of the files (not folders) in a folder.
inline std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
  } while (::FindNextFileA(find, &data));
  ::FindClose(find);
  return names;
}

class FilingFixture : public ::testing::Test {
 protected:
  explicit FilingFixture(const std::optional<std::string>& settings = std::nullopt) : program_(settings) {}
  void SetUp() override { program_.Start(); }

  TViewerForm& Viewer() { return *program_.viewer; }
  TControlForm& Control() { return *program_.control; }
  ScriptedDialogs& Dialogs() { return program_.dialogs; }

  // Pictures of these names, dropped on the viewer: 40 x 30, and one pixel
  // wider for each after the first, so that no two files are alike.
  std::vector<std::string> Drop(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(files_ / name);
    DropPaths(paths);
    return paths;
  }
  // Pictures at these paths, made as Drop makes them, dropped on the viewer.
  void DropPaths(const std::vector<std::string>& paths) {
    for (size_t i = 0; i < paths.size(); ++i) WriteFileBytes(paths[i], GradientBmp(40 + int(i), 30));
    Viewer().WMDropFiles(MakeDrop(paths));
  }
  // The text of an item of the move menu, as the window system shows it.
  std::string MoveItemText(int position) {
    char text[128] = {};
    ::GetMenuStringA(MoveMenuHandle(), position, text, sizeof text, MF_BYPOSITION);
    return text;
  }
  HMENU MoveMenuHandle() {
    HMENU root = Viewer().PopupMenu.Handle();
    for (int i = 0; i < ::GetMenuItemCount(root); ++i) {
      char text[64] = {};
      ::GetMenuStringA(root, i, text, sizeof text, MF_BYPOSITION);
      if (std::string(text) == "移動") return ::GetSubMenu(root, i);
    }
    return nullptr;
  }
  std::string Entry() { return Viewer().FNameListBox.Item(CurrentIndex); }
  std::string SortingFolder(int n) { return program_.Path("Img\\" + std::to_string(n)); }

  ProgramFixture program_;
  TempDir files_;
};

}  // namespace testing_support
