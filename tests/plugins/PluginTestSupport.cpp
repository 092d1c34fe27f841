/*
 * Helpers shared by the plug-in tests. They locate and copy the built test plug-ins, reach a
 * loaded copy's control block, and set up and reset the host's global state around each test. They
 * also read the debug log back and build byte images of the picture and archive formats that the
 * test plug-in parses. Both formats start with a four-byte magic followed by 32-bit words in
 * memory order, and the archive list uses fixed 428-byte records.
 */
#include "PluginTestSupport.h"

#include <cstring>
#include <stdexcept>

#include "win32/ProcessGlobals.h"
#include "plugins/SpiFunc.h"

namespace plugin_testing {

namespace {

std::string ExeFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  // Cutting at the last backslash leaves the test program's folder without a trailing backslash.
  return folder.substr(0, folder.rfind('\\'));
}

// The value's four bytes in memory order, which is little-endian on x86.
std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Truncates or pads with NULs to exactly width bytes; for example "dir" at width 200 becomes 3
// characters followed by 197 NULs.
std::string Field(const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  return field;
}

}  // namespace

std::string BuiltPlugin(const std::string& name) { return ExeFolder() + "\\plugins\\" + name + ".spi"; }

void CopyPlugin(const std::string& name, const std::string& target) {
  if (!::CopyFileA(BuiltPlugin(name).c_str(), target.c_str(), FALSE)) {
    throw std::runtime_error("cannot copy " + name + " to " + target);
  }
}

// Each loaded copy, even one copied from the same library under another name, is its own module
// with its own control block, so this is resolved per row; a row whose library lacks TestControl
// throws.
TestPluginControl& Control(int row) {
  const auto accessor = reinterpret_cast<TestControlFunction>(
      reinterpret_cast<void*>(::GetProcAddress(PluginTable[row].handle, "TestControl")));
  if (!accessor) throw std::runtime_error("row has no test plug-in");
  return *accessor();
}

void PluginHostTest::SetUp() {
  // A fresh log form for each test; pointing OutputForm at it makes the host's log lines land
  // where Log() reads them.
  logForm_ = std::make_unique<TOutputForm>();
  OutputForm = logForm_.get();
  DebugEnabled = true;
  savedAppDir_ = AppDir;
}

void PluginHostTest::TearDown() {
  // The libraries are unloaded while the rows still hold their handles; only then are the rows,
  // the archive state and the globals reset.
  UnloadPlugins();
  PluginCount = 0;
  for (auto& row : PluginTable) row = PluginRow{};
  ArchiveEntryCount = 0;
  ExtractedFilePath.clear();
  AppDir = savedAppDir_;
  DebugEnabled = false;
  OutputForm = nullptr;
}

void PluginHostTest::LoadBuilt(const std::vector<std::string>& names) {
  for (const auto& name : names) LoadPlugin(BuiltPlugin(name));
  // Asserts that every name took a row; describing the rows sets their archive flags, and the
  // clear means tests see only their own log lines.
  ASSERT_EQ(PluginCount, static_cast<int32_t>(names.size()));
  for (int row = 0; row < PluginCount; ++row) LogPluginInfo(row);
  ClearLog();
}

std::vector<std::string> PluginHostTest::Log() const {
  std::vector<std::string> lines;
  for (int i = 0; i < logForm_->OutputListBox.Count(); ++i) lines.push_back(logForm_->OutputListBox.Item(i));
  return lines;
}

void PluginHostTest::ClearLog() { logForm_->OutputListBox.Clear(); }

std::string InfoHeader(int width, int height, int bitCount, uint32_t compression, uint32_t colorsUsed,
                       const std::string& tableBytes) {
  BITMAPINFOHEADER header{};
  // biSize is the 40-byte header size; the colour table bytes follow the header verbatim.
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitCount);
  header.biCompression = compression;
  header.biClrUsed = colorsUsed;
  return std::string(reinterpret_cast<const char*>(&header), sizeof header) + tableBytes;
}

std::string PictureFile(const std::string& info, const std::string& bits) {
  // Layout: magic, info size, bits size, the info bytes, then the bits; the decoder accepts the
  // file only if 12 plus both sizes fits within it.
  return std::string(kPictureMagic, 4) + Word(info.size()) + Word(bits.size()) + info + bits;
}

std::string SmallPictureFile() {
  // Rows are bottom-up, BGR, padded to four bytes.
  const std::string bottom("\xFF\x00\x00" "\x00\x00\xFF" "\0\0", 8);
  // Each row holds 2 pixels of 3 bytes, padded from 6 to 8 bytes.
  const std::string top("\x00\xFF\x00" "\xFF\xFF\xFF" "\0\0", 8);
  return PictureFile(InfoHeader(2, 2, 24), bottom + top);
}

std::string ArchiveRecord(const std::string& method, uint32_t position, const std::string& name,
                          const std::string& path, uint32_t compressed, uint32_t original, uint32_t time) {
  // Record layout: 8-byte method, four words (position, compressed, original, time), 200-byte
  // path, 200-byte name, and a final word, 428 bytes in all; the position word sits at offset 8
  // and the name at offset 224.
  return Field(method, 8) + Word(position) + Word(compressed) + Word(original) + Word(time) +
         Field(path, 200) + Field(name, 200) + Word(0);
}

std::string ArchiveFile(const std::vector<Member>& members, bool terminated) {
  // The optional terminator counts as one more zeroed record; for example, one member with a
  // terminator gives a 856-byte list, so its data starts at 8 + 856 = 864.
  const size_t listSize = (members.size() + (terminated ? 1 : 0)) * 428;
  std::string list, data;
  for (size_t i = 0; i < members.size(); ++i) {
    const auto position = static_cast<uint32_t>(8 + listSize + data.size());
    list += ArchiveRecord(members[i].method, position, members[i].name, "dir", members[i].bytes.size() / 2 + 1,
                          members[i].bytes.size(), 1000 + i);
    // Each member's data is a four-byte length followed by its bytes, the layout that position
    // points at.
    data += Word(members[i].bytes.size()) + members[i].bytes;
  }
  if (terminated) list += std::string(428, '\0');
  return std::string(kArchiveMagic, 4) + Word(list.size()) + list + data;
}

std::string ArchiveWithList(const std::string& list) {
  // The list is taken verbatim, with no data section after it.
  return std::string(kArchiveMagic, 4) + Word(list.size()) + list;
}

}  // namespace plugin_testing
