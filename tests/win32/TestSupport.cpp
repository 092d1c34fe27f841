/*
 * Helpers for the tests. Scripted dialogs record each request and hand back queued answers in
 * place of windows. Temporary folders are removed with all their contents. Files are read and
 * written whole, and BMP files and drop blocks are built as the system gives them. Under Wine,
 * folder links, an extra drive and read-only folders are made by starting Unix programs that are
 * never waited for. The code then polls for up to ten seconds for their effect. Destructors undo
 * the setup, going by which members their constructor filled in.
 */
#include "TestSupport.h"

#include <shlobj.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ui/Application.h"
#include "win32/FilePaths.h"

namespace testing_support {

// Runs at most one queued action for each dialog shown, in queue order. The action is moved out
// and popped before it runs, so it may queue further actions itself.
void ScriptedDialogs::RunWhileOpen() {
  if (whileOpen.empty()) return;
  const std::function<void()> action = std::move(whileOpen.front());
  whileOpen.pop_front();
  action();
}

// Each message is recorded first. With no queued answer, the box answers IDOK.
int ScriptedDialogs::ShowMessage(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  messages.push_back({text, caption, type, owner});
  RunWhileOpen();
  if (messageAnswers.empty()) return IDOK;
  const int answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

bool ScriptedDialogs::OpenFiles(HWND, ui::FileDialogOptions& options, std::vector<std::string>& files) {
  openRequests.push_back(options);
  // An empty list in the queue stands for a cancel and is used up. An empty queue also cancels but
  // leaves nothing to pop.
  if (openAnswers.empty() || openAnswers.front().empty()) {
    if (!openAnswers.empty()) openAnswers.pop_front();
    return false;
  }
  files = openAnswers.front();
  openAnswers.pop_front();
  // The first chosen file is reported back as the dialog's file name.
  options.fileName = files.front();
  return true;
}

bool ScriptedDialogs::SaveFile(HWND, ui::FileDialogOptions& options) {
  saveRequests.push_back(options);
  RunWhileOpen();
  if (saveAnswers.empty()) return false;
  // A queued nullopt stands for a cancel. A string becomes the chosen file name.
  std::optional<std::string> answer = saveAnswers.front();
  saveAnswers.pop_front();
  if (!answer) return false;
  options.fileName = *answer;
  return true;
}

bool ScriptedDialogs::SelectFolder(HWND, std::string& folder) {
  // The starting folder is recorded, and a queued answer replaces it.
  folderRequests.push_back(folder);
  if (folderAnswers.empty()) return false;
  std::optional<std::string> answer = folderAnswers.front();
  folderAnswers.pop_front();
  if (!answer) return false;
  folder = *answer;
  return true;
}

int ScriptedDialogs::ShellFileOperation(HWND owner, UINT operation, const std::string& from, WORD flags) {
  // Records the request and reports success (0) for every operation without touching any file.
  fileOperations.push_back({owner, operation, from, flags});
  return 0;
}

void ScriptedDialogs::ShellOpen(HWND owner, const std::string& verb, const std::string& file, int show) {
  executions.push_back({owner, verb, file, show});
}

TempDir::TempDir() {
  char base[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, base);
  // The static counter and the process id together give each TempDir a fresh name. A name that
  // already exists moves on to the next number, and any other failure throws.
  static int counter = 0;
  for (;;) {
    path_ = std::string(base) + "pixolet-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(++counter);
    if (::CreateDirectoryA(path_.c_str(), nullptr)) break;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + path_);
  }
}

TempDir::~TempDir() { RemoveTree(path_); }

// Deletes a tree depth-first. Attributes are reset to normal first, so read-only entries can be
// removed. Reparse points are removed as entries and never entered, and the folder itself goes
// last.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE find = ::FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      const std::string child = path + "\\" + name;
      ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        ::RemoveDirectoryA(child.c_str());  // a link: never follow it out of the tree
      } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        ::DeleteFileA(child.c_str());
      }
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
  }
  ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::RemoveDirectoryA(path.c_str());
}

// Reads the whole file in binary. A file that cannot be opened gives an empty string.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  // `trunc` replaces any earlier content, and binary mode keeps the bytes free of newline
  // translation.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) { return win32::IsExistingFile(path); }

bool FolderExists(const std::string& path) { return win32::IsExistingFolder(path); }

// Prefixes "Z:" and turns slashes into backslashes, so "/tmp/x" becomes "Z:\tmp\x".
std::string HostPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

namespace {

// The Unix path of a Windows path when running under Wine; empty elsewhere.
std::string UnixPath(const std::string& path) {
  using Function = char*(__cdecl*)(const wchar_t*);
  // The Wine function is looked up at run time. Outside Wine the lookup gives null, and the result
  // is empty.
  const auto toUnix = reinterpret_cast<Function>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  // One wide character per byte plus the NUL is enough room. The length is cut to the count
  // returned, which includes the NUL because the input length is -1.
  std::wstring wide(path.size() + 1, L'\0');
  wide.resize(::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size())));
  char* unixPath = toUnix(wide.c_str());
  if (!unixPath) return {};
  // The name is copied before its buffer is given back to the process heap.
  std::string result = unixPath;
  ::HeapFree(::GetProcessHeap(), 0, unixPath);
  return result;
}

// Runs a program of the Unix system beneath Wine. Wine does not follow such a
// process to its end, so the caller waits for its effect.
bool RunUnixProgram(std::string commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Both handles are closed at once and the process is not waited for. True means only that the
  // program started.
  if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

// Whether `state` came to hold within ten seconds: a Unix program's effect,
// since Wine does not follow the program to its end.
bool Becomes(const std::function<bool()>& state) {
  // 1000 tries with 10 ms pauses make about ten seconds.
  for (int i = 0; i < 1000; ++i) {
    if (state()) return true;
    ::Sleep(10);
  }
  return false;
}

// Whether `path` came to be a folder (or stopped being one) within ten seconds.
bool BecomesFolder(const std::string& path, bool folder) {
  return Becomes([&] { return FolderExists(path) == folder; });
}

}  // namespace

FolderLink::FolderLink(const std::string& link, const std::string& target) : link_(link) {
  // A Windows directory symlink is kept only if the link then shows as a folder. Otherwise the
  // Unix route is tried.
  if (::CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) && FolderExists(link)) {
    kind_ = Kind::Windows;
    return;
  }
  // The link does not exist yet: only its folder has a Unix path.
  const size_t slash = link.rfind('\\');
  // A link path without a backslash has no folder, so the constructor gives up with no kind set
  // and the destructor does nothing.
  const std::string unixFolder = slash == std::string::npos ? std::string() : UnixPath(link.substr(0, slash));
  const std::string unixTarget = UnixPath(target);
  if (unixTarget.empty() || unixFolder.empty()) return;
  unixLink_ = unixFolder + "/" + link.substr(slash + 1);
  // The kind is set to Unix only once the link shows up as a folder on the Windows side.
  if (RunUnixProgram("/bin/ln -s \"" + unixTarget + "\" \"" + unixLink_ + "\"") && BecomesFolder(link, true)) {
    kind_ = Kind::Unix;
  }
}

FolderLink::~FolderLink() {
  if (kind_ == Kind::Windows) ::RemoveDirectoryA(link_.c_str());
  // A Unix link is removed and then awaited until it no longer shows as a folder.
  if (kind_ == Kind::Unix && RunUnixProgram("/bin/rm \"" + unixLink_ + "\"")) BecomesFolder(link_, false);
}

namespace {

// Whether a new file can be made in `folder` (the probe is removed again).
// A probe made just before the folder was locked cannot be removed until it
// is unlocked: it goes at the next look, before a new one is made.
bool CanCreateIn(const std::string& folder) {
  // The probe name is fixed, so a leftover probe is deleted before a new one is tried.
  const std::string probe = folder + "\\pixolet-probe.tmp";
  ::DeleteFileA(probe.c_str());
  // CREATE_NEW fails if the file exists, so only a newly made file counts as writable.
  HANDLE file = ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  ::DeleteFileA(probe.c_str());
  return true;
}

// Whether `folder` came to accept new files (or stopped accepting them) within ten seconds.
bool BecomesWritable(const std::string& folder, bool writable) {
  return Becomes([&] { return CanCreateIn(folder) == writable; });
}

}  // namespace

bool RunningUnderWine() {
  return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Maps a free drive letter from P to Y onto a new folder under /dev/shm, through a link in Wine's
// dosdevices folder. `root_` is set only once the drive shows up as a folder.
OtherDrive::OtherDrive() {
  // wine_get_unix_file_name gives C:\ as ".../dosdevices/c:/".
  std::string cDrive = UnixPath("C:\\");
  const size_t at = cDrive.rfind("/c:");
  if (at == std::string::npos) return;
  const std::string dosdevices = cDrive.substr(0, at);
  const DWORD used = ::GetLogicalDrives();
  char letter = 'P';
  while (letter <= 'Y' && (used & (1u << (letter - 'A')))) ++letter;
  if (letter > 'Y') return;
  static int counter = 0;
  unixFolder_ = "/dev/shm/pixolet-drive-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter);
  if (!::CreateDirectoryA(HostPath(unixFolder_).c_str(), nullptr)) return;
  // The link is named with the lowercase letter and a colon, like the "c:" entry found above.
  unixLink_ = dosdevices + "/" + static_cast<char>(letter - 'A' + 'a') + ":";
  const std::string root = std::string(1, letter) + ":\\";
  if (RunUnixProgram("/bin/ln -s \"" + unixFolder_ + "\" \"" + unixLink_ + "\"") && BecomesFolder(root, true)) {
    root_ = root;
  }
}

OtherDrive::~OtherDrive() {
  // The link is removed if one was named. The code waits for the drive to vanish only if it had
  // appeared.
  if (!unixLink_.empty() && RunUnixProgram("/bin/rm \"" + unixLink_ + "\"") && !root_.empty()) {
    BecomesFolder(root_, false);
  }
  if (!unixFolder_.empty()) RemoveTree(HostPath(unixFolder_));
}

// Under Wine, this removes write permission and sets the immutable flag. `made_` is true only if
// the folder then stops accepting new files.
ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder)), unixFolder_(UnixPath(folder_)) {
  if (unixFolder_.empty()) return;
  RunUnixProgram("/bin/sh -c \"chmod a-w '" + unixFolder_ + "'; chattr +i '" + unixFolder_ + "'\"");
  made_ = BecomesWritable(folder_, false);
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (unixFolder_.empty()) return;
  // Reverses the setup in the opposite order: the immutable flag is cleared first, then the
  // owner's write permission is restored.
  RunUnixProgram("/bin/sh -c \"chattr -i '" + unixFolder_ + "'; chmod u+w '" + unixFolder_ + "'\"");
  BecomesWritable(folder_, true);
}

// Builds a drop block: a DROPFILES header followed by the paths, each ended by a NUL. `pFiles`
// gives the list's offset, and the zeroed `fWide` marks the paths as ANSI.
HDROP MakeDrop(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) list += path + '\0';
  // The list ends with an empty path. An empty drop gets a second zero too:
  // with only one, Wine was seen to read past the block and find paths there.
  list += paths.empty() ? std::string(2, '\0') : std::string(1, '\0');
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size());
  ::GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

void PumpMessages() { ui::Application::Get().ProcessMessages(); }

// Each pixel's first three bytes are x, y and x + y (mod 256), so a position can be told from its
// colour. Rows are stored bottom-up and padded to four bytes: 123 pixels at 24 bits take 369
// bytes, stored as 372.
std::string PatternBmp(int width, int height, int bitCount) {
  const int bytes = bitCount / 8;
  const int stride = (width * bytes + 3) & ~3;
  std::string pixels(static_cast<size_t>(stride) * height, '\0');
  for (int y = 0; y < height; ++y) {
    char* row = &pixels[static_cast<size_t>(height - 1 - y) * stride];
    for (int x = 0; x < width; ++x) {
      row[bytes * x] = static_cast<char>(x);
      row[bytes * x + 1] = static_cast<char>(y);
      row[bytes * x + 2] = static_cast<char>(x + y);
    }
  }
  // The fields left out are zero, including `biSizeImage`, which BI_RGB allows.
  BITMAPINFOHEADER info{sizeof(info), width, height, 1, static_cast<WORD>(bitCount), BI_RGB};
  return BmpFile(std::string(reinterpret_cast<const char*>(&info), sizeof info), pixels);
}

std::string BmpFile(const std::string& infoHeader, const std::string& pixels) {
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels start right after the two headers: 14 + 40 = 54 for an info header without a
  // palette.
  file.bfOffBits = static_cast<DWORD>(sizeof(file) + infoHeader.size());
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  return std::string(reinterpret_cast<const char*>(&file), sizeof file) + infoHeader + pixels;
}

// The samples folder is a Unix path given at build time, mapped onto the Z: drive.
std::string SamplePicture(const std::string& name) { return HostPath(PIXOLET_SAMPLES "/" + name); }

}  // namespace testing_support
