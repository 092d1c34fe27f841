/*
 * Tests how the host asks a loaded test plug-in whether it supports a file and how it decodes a
 * picture through it. Each test checks the return code, the archive flag, the debug log lines and
 * the counters the plug-in records in its control block. Every test starts with the built plug-ins
 * tpic, tarc and tbare in rows 0 to 2, the 2 by 2 picture a.tpic in a temporary folder, and a
 * 24-bit bitmap. LoadBuilt clears the log after describing the rows, so each test sees only the
 * lines its own calls add.
 */
#include "PluginTestSupport.h"
#include "win32/ProcessGlobals.h"
#include "plugins/SpiFunc.h"
#include "ui/Bitmap.h"

using namespace plugin_testing;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

class PictureDecodingTest : public PluginHostTest {
 protected:
  void SetUp() override {
    PluginHostTest::SetUp();
    // The rows follow the order of this list, which the tests rely on when they index rows by
    // number: tpic is row 0, tarc row 1 and tbare row 2.
    LoadBuilt({"tpic", "tarc", "tbare"});
    WriteFileBytes(Path("a.tpic"), SmallPictureFile());
    // With 24 bits per pixel, the colours read back through GetPixel can be compared exactly with
    // the RGB values in the test picture.
    bitmap_.SetPixelFormat(ui::PixelFormat::Bits24);
  }
  std::string Path(const std::string& name) const { return dir_ / name; }
  // Coordinates are top-down here, so the file's bottom row, which is stored first, is read at y =
  // 1.
  COLORREF Pixel(int x, int y) { return ::GetPixel(bitmap_.Dc(), x, y); }

  TempDir dir_;
  ui::Bitmap bitmap_;
};

const char kSeparator[] = "----------------------------------------";

TEST_F(PictureDecodingTest, SupportIsAnsweredAndLoggedAndOnlyExactlyOneCounts) {
  struct Case {
    int32_t answer;
    const char* verdict;
  };
  // With answer 0 the plug-in judges by its magic and says 1, since a.tpic is its format. Answer 2
  // comes back unchanged, yet the log says "なし", so only an exact 1 is logged as supported.
  for (const Case& c : {Case{0, "あり（a.tpic）"}, Case{2, "なし（a.tpic）"}}) {
    ClearLog();
    Control(0).isSupportedAnswer = c.answer;
    bool isArchive = true;
    // Traced: an answer of 0 expects 1, and an answer of 2 expects 2.
    EXPECT_EQ(PluginIsSupported(0, Path("a.tpic"), isArchive), c.answer ? c.answer : 1);
    // Row 0 is a picture plug-in, so its false archive flag overwrites the true passed in.
    EXPECT_FALSE(isArchive);
    EXPECT_EQ(Log(), (std::vector<std::string>{kSeparator, "SPIファイル名 : tpic.spi",
                                               std::string("サポート有無  : ") + c.verdict}));
  }
  // The file could be read, so the by-handle call gave the answer and the in-memory call never
  // ran.
  EXPECT_EQ(Control(0).isSupportedInMemory, 0u);
}

TEST_F(PictureDecodingTest, ARowThatIsNotAskedStillGivesItsArchiveFlag) {
  bool isArchive = false;
  // Row 1, the archive plug-in, is asked and answers 0, yet its archive flag is still copied out.
  EXPECT_EQ(PluginIsSupported(1, Path("a.tpic"), isArchive), 0);  // asked: not its magic
  EXPECT_TRUE(isArchive);
  ClearLog();
  // Row 2 is tbare, which has no IsSupported export, and row 3 is empty; -1 and 256 lie outside
  // the 256-row table. All of them give 0 and false.
  for (const int row : {2, 3, -1, 256}) {
    isArchive = true;
    EXPECT_EQ(PluginIsSupported(row, Path("a.tpic"), isArchive), 0);
    EXPECT_FALSE(isArchive);
  }
  EXPECT_TRUE(Log().empty());
}

TEST_F(PictureDecodingTest, ACrashOnTheFileHandleIsRetriedWithTheBytesInAtLeast2048ZeroFilledBytes) {
  // A 100-byte file, the magic followed by 96 filler bytes, shorter than the 2048-byte buffer the
  // retry uses.
  const std::string head = std::string(kPictureMagic, 4) + std::string(96, 'x');
  WriteFileBytes(Path("small.tpic"), head);
  ::SetFileAttributesA(Path("small.tpic").c_str(), FILE_ATTRIBUTE_READONLY);
  // Only the by-handle call crashes, so the host falls back to the in-memory call.
  Control(0).faultPlaces = kInIsSupportedByHandle;
  Control(0).faultKind = kAccessViolation;
  bool isArchive = true;
  EXPECT_EQ(PluginIsSupported(0, Path("small.tpic"), isArchive), 1);
  EXPECT_EQ(Control(0).isSupportedByHandle, 1u);
  EXPECT_EQ(Control(0).isSupportedInMemory, 1u);
  // The plug-in copied exactly 2048 bytes of the buffer it was given; here that is 100 file bytes
  // followed by 1948 zeros.
  const auto* seen = reinterpret_cast<const char*>(Control(0).isSupportedBuffer);
  EXPECT_EQ(std::string(seen, 100), head);
  EXPECT_EQ(std::string(seen + 100, 1948), std::string(1948, '\0'));
  EXPECT_EQ(Log().back(), "サポート有無  : あり（small.tpic）");
}

TEST_F(PictureDecodingTest, CrashingTwiceOrAnUnreadableFileAnswersZeroWithoutSupportLines) {
  Control(0).faultKind = kAccessViolation;
  bool isArchive = false;
  Control(0).faultPlaces = kInIsSupportedByHandle | kInIsSupportedInMemory;
  // Both calls crash, so nothing is left to answer and the result is 0.
  EXPECT_EQ(PluginIsSupported(0, Path("a.tpic"), isArchive), 0);
  Control(0).faultPlaces = kInIsSupportedByHandle;
  // The missing file cannot be opened, and neither this call nor the one above adds any log line.
  EXPECT_EQ(PluginIsSupported(0, Path("missing.tpic"), isArchive), 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(PictureDecodingTest, DecodesFromTheFileAndLogsTheHandles) {
  // 0 is the plug-in's success code.
  ASSERT_EQ(PluginGetPicture(0, Path("a.tpic"), bitmap_), 0);
  EXPECT_EQ(bitmap_.Width(), 2);
  EXPECT_EQ(bitmap_.Height(), 2);
  // The bottom row's bytes FF 00 00 and 00 00 FF are BGR blue and red at y = 1; the top row gives
  // green and white at y = 0.
  EXPECT_EQ(Pixel(0, 1), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(1, 0), RGB(255, 255, 255));
  // Flag 0 means the first attempt read from the file rather than from memory.
  EXPECT_EQ(Control(0).getPictureFlag, 0u);
  EXPECT_EQ(Control(0).getPictureCalls, 1u);
  // progressCalls counts the callback returning 0, so the host's progress callback let decoding go
  // on.
  EXPECT_EQ(Control(0).progressCalls, 1u);
  const auto log = Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], kSeparator);
  EXPECT_EQ(log[1].rfind("BitmapDataハンドル : ", 0), 0u);
  // The handle value follows the fixed-width label and must be nonzero.
  EXPECT_GT(std::stoul(log[1].substr(21)), 0u);
  EXPECT_EQ(log[2].rfind("BITMAPINFO構造体   : ", 0), 0u);
  EXPECT_EQ(log[3], "GetPicture結果     : 成功");
  EXPECT_EQ(log[4], "ファイル名         : a.tpic");
}

TEST_F(PictureDecodingTest, AFailureFromTheFileIsRetriedFromMemoryWithTheWholeFile) {
  // The file-mode call is forced to return 2, so the host retries with flag 1 and passes the whole
  // file's length.
  Control(0).fileModeResult = 2;
  ASSERT_EQ(PluginGetPicture(0, Path("a.tpic"), bitmap_), 0);
  EXPECT_EQ(Control(0).getPictureFlag, 1u);
  EXPECT_EQ(Control(0).getPictureLength, static_cast<int32_t>(SmallPictureFile().size()));
  EXPECT_EQ(Pixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(Log()[3], "GetPicture結果     : 成功");

  // For the empty file the memory retry gets length 0; the plug-in's magic check fails, and its 2
  // reaches the caller.
  WriteFileBytes(Path("empty.tpic"), "");
  ::SetFileAttributesA(Path("empty.tpic").c_str(), FILE_ATTRIBUTE_READONLY);
  ClearLog();
  EXPECT_EQ(PluginGetPicture(0, Path("empty.tpic"), bitmap_), 2);
  EXPECT_EQ(Control(0).getPictureFlag, 1u);
  EXPECT_EQ(Control(0).getPictureLength, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"GetPicture結果     : 失敗", "ファイル名         : empty.tpic"}));
  // A failed decode does not touch the bitmap left by the previous decode.
  EXPECT_EQ(bitmap_.Width(), 2);  // left as it was
}

TEST_F(PictureDecodingTest, MissingExportsAnswerWithoutAskingOrLogging) {
  bool isArchive = true;
  // Row 2 is tbare, which lacks both exports, and row 7 is an empty row; GetPicture gives -1 for
  // both.
  EXPECT_EQ(PluginIsSupported(2, Path("a.tpic"), isArchive), 0);
  EXPECT_EQ(PluginGetPicture(2, Path("a.tpic"), bitmap_), -1);
  EXPECT_EQ(PluginGetPicture(7, Path("a.tpic"), bitmap_), -1);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(bitmap_.Empty());
}

TEST_F(PictureDecodingTest, ACrashOrAnUnreadableFileGoesToTheCallerWithoutResultLines) {
  Control(0).faultPlaces = kInGetPictureFromMemory;
  Control(0).faultKind = kIllegalInstruction;
  Control(0).fileModeResult = 2;
  // A crash in the memory retry reaches the caller as PluginFault, while the missing file reaches
  // it as some std::exception.
  EXPECT_THROW(PluginGetPicture(0, Path("a.tpic"), bitmap_), PluginFault);
  EXPECT_THROW(PluginGetPicture(0, Path("missing.tpic"), bitmap_), std::exception);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(bitmap_.Empty());
}

TEST_F(PictureDecodingTest, HandlesThatCannotBeLockedLeaveTheBitmapAlone) {
  // The plug-in reports success both times, but the host cannot lock the handles it got, so the
  // bitmap stays empty.
  for (const auto kind : {kUnlockableHandles, kNullHandles}) {
    Control(0).handleKind = kind;
    EXPECT_EQ(PluginGetPicture(0, Path("a.tpic"), bitmap_), 0);
    EXPECT_TRUE(bitmap_.Empty());
  }
}

}  // namespace
