#include "core/SortingFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SortingFolders, ASettingsValueNamesAFolderBesideOrBeyondTheProgram) {
  struct Case {
    const char* appDir;
    const char* value;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\Pixolet", "", ""},
      {"C:\\Pixolet", "D:\\Sorted\\Cats", "D:\\Sorted\\Cats"},
      {"C:\\Pixolet", "D:\\Sorted\\Cats\\\\", "D:\\Sorted\\Cats"},
      {"C:\\Pixolet", "D:/Sorted/Cats/", "D:\\Sorted\\Cats"},
      {"C:\\Pixolet", "E:\\", "E:\\"},
      {"C:\\Pixolet", "E:", "E:"},
      {"C:\\Pixolet", "\\\\server\\share\\pics\\", "\\\\server\\share\\pics"},
      {"C:\\Pixolet", "Sorted\\Cats", "C:\\Pixolet\\Sorted\\Cats"},
      {"C:\\Pixolet", "..\\Sorted", "C:\\Pixolet\\..\\Sorted"},
      {"C:\\Pixolet", ".", "C:\\Pixolet\\."},
      // A drive's root as the program folder: one backslash between.
      {"C:\\", "Sorted", "C:\\Sorted"},
      // Rooted on the program folder's drive or share.
      {"C:\\Pixolet", "\\Sorted", "C:\\Sorted"},
      {"\\\\server\\share\\Pixolet", "\\Sorted", "\\\\server\\share\\Sorted"},
      {"\\\\server\\share\\Pixolet", "Sorted", "\\\\server\\share\\Pixolet\\Sorted"},
      // "表" and "ソ" end in the byte of a backslash, which is no separator
      // and is kept; a real backslash after them is dropped.
      {"C:\\Pixolet", "\x95\x5C", "C:\\Pixolet\\\x95\x5C"},
      {"C:\\Pixolet", "D:\\\x83\x5C\\", "D:\\\x83\x5C"},
      {"C:\\\x95\x5C", "\x83\x5C", "C:\\\x95\x5C\\\x83\x5C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sorting::ConfiguredFolder(c.appDir, c.value), c.folder) << c.appDir << " + " << c.value;
  }
}

TEST(SortingFolders, AFileNameJoinsAFolderWithOneBackslash) {
  EXPECT_EQ(sorting::PathIn("D:\\Sorted", "a.jpg"), "D:\\Sorted\\a.jpg");
  EXPECT_EQ(sorting::PathIn("E:\\", "a.jpg"), "E:\\a.jpg");
  // The trail byte of "表" is not a backslash of its own.
  EXPECT_EQ(sorting::PathIn("D:\\\x95\x5C", "a.jpg"), "D:\\\x95\x5C\\a.jpg");
}

TEST(SortingFolders, TheMenuNamesTheUsersFoldersAndShowsTheirAmpersands) {
  struct Case {
    int digit;
    const char* folder;
    const char* caption;
  };
  const Case cases[] = {
      {3, "", "ﾌｫﾙﾀﾞ3"},
      {0, "D:\\Sorted\\Cats", "ﾌｫﾙﾀﾞ0: Cats"},
      {9, "D:\\Sorted\\風景", "ﾌｫﾙﾀﾞ9: 風景"},
      {5, "D:\\Tom & Jerry", "ﾌｫﾙﾀﾞ5: Tom && Jerry"},
      {1, "E:\\", "ﾌｫﾙﾀﾞ1: E:\\"},
      // "ソ" ends in the byte of a backslash: the whole name stays.
      {2, "D:\\x\\\x83\x5C\x83\x74\x83\x67", "ﾌｫﾙﾀﾞ2: \x83\x5C\x83\x74\x83\x67"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sorting::MenuCaption(c.digit, c.folder), c.caption) << c.folder;
  }
}

}  // namespace
