#pragma once
// A file that exists only for the length of one operation unless the
// operation keeps it: the half-made files of a write or a move.
#include <string>

namespace win32 {

// Deletes its file at the end of the scope unless Keep() was called.
class ScratchFile {
 public:
  explicit ScratchFile(std::string path) : path_(std::move(path)) {}
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

// A fresh, empty file of a unique name in `path`'s folder: the same volume as
// `path`, so that putting it in `path`'s place is a rename, never a copy.
// Throws Win32Error (with `path` in its text) when none can be made.
std::string CreateScratchBeside(const std::string& path);

}  // namespace win32
