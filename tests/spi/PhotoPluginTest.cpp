// ifheif.spi and ifjxl.spi as a host sees them: loaded from their folder by
// our plug-in host, asked and decoded through the host, and called directly
// for the parts of the interface that the host does not use.
#include <windows.h>
#include <tlhelp32.h>

#include <vector>

#include "OwnPictureTest.h"
#include "PhotoFixtures.h"
#include "PictureFixtures.h"
#include "spi/common/SpiTypes.h"
#include "win32/ProcessGlobals.h"

using namespace plugin_testing;
using namespace spi_testing;

namespace {

using GetPictureFunction = int(__stdcall*)(const char*, long, unsigned, HLOCAL*, HLOCAL*, spi::SpiProgressCallback,
                                           long);
using GetPictureInfoFunction = int(__stdcall*)(const char*, long, unsigned, spi::PictureInfo*);
using SetAutoRotateFunction = int(__stdcall*)(int);

// Threads of this process now.
int ThreadCount() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  int count = 0;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
  }
  ::CloseHandle(snapshot);
  return count;
}

// A photo plug-in shows a test picture through the host as its reference
// shows it, within `bound` levels, and leaves no thread of its own running.
struct Shown {
  const char* file;
  const char* reference;
  int bound;  // as in the decoders' own tests
};

class PhotoPluginTest : public OwnPictureTest {
 protected:
  using OwnPictureTest::OwnPictureTest;
  void TearDown() override {
    AutoRotateEnabled = true;
    OwnPictureTest::TearDown();
  }
  void ExpectShownAsItsReference(const Shown& shown) {
    SCOPED_TRACE(shown.file);
    const std::string path = Write("picture.dat", PhotoFile(shown.file));  // no telling extension
    bool isArchive = true;
    ASSERT_EQ(PluginIsSupported(row_, path, isArchive), 1);
    const int threads = ThreadCount();
    ASSERT_EQ(PluginGetPicture(row_, path, bitmap_), 0);
    EXPECT_EQ(ThreadCount(), threads);
    const int largest = LargestDifferenceShown(PhotoReference(shown.reference));
    EXPECT_GE(largest, 0);
    EXPECT_LE(largest, shown.bound);
  }
  // GetPictureInfo announces the sides that the host showed last.
  void ExpectAnnouncedAsShown(const char* file) {
    spi::PictureInfo picture{};
    const auto getPictureInfo = Export<GetPictureInfoFunction>("GetPictureInfo");
    ASSERT_EQ(getPictureInfo(Write("info.dat", PhotoFile(file)).c_str(), 0, spi::kSourceFile, &picture), 0);
    EXPECT_EQ(picture.width, bitmap_.Width()) << file;
    EXPECT_EQ(picture.height, bitmap_.Height()) << file;
  }
  // Each of `stored` (a file and its picture as stored) with AutoRotate=0,
  // which the host tells the plug-in as it loads it; then `upright` (the
  // same file as shown) once the plug-in is told to turn pictures again.
  void ExpectAutoRotateObeyed(const std::vector<Shown>& stored, const Shown& upright) {
    AutoRotateEnabled = false;
    LoadPlugins(SusieFolder());
    row_ = RowOf(fileName_);
    for (const Shown& shown : stored) {
      ExpectShownAsItsReference(shown);
      ExpectAnnouncedAsShown(shown.file);
    }
    ASSERT_EQ(Export<SetAutoRotateFunction>("SetAutoRotate")(1), 0);
    ExpectShownAsItsReference(upright);
    ExpectAnnouncedAsShown(upright.file);
  }
};

class HeifPluginTest : public PhotoPluginTest {
 protected:
  HeifPluginTest() : PhotoPluginTest("ifheif.spi") {}
};

TEST_F(HeifPluginTest, TheHostTakesItForAPicturePluginOfHeicAndAvif) {
  EXPECT_FALSE(PluginTable[row_].isArchive);
  const auto log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1], "APIバージョン : 00IN");
  EXPECT_EQ(log[3], "ファイル形式  : *.heic;*.heif;*.hif: HEIF/HEIC; *.avif;*.avifs: AVIF; ");
}

// The cross-built libheif, libde265 and dav1d give the pixels of the
// reference decoders as the native ones do; no thread is left behind.
TEST_F(HeifPluginTest, PicturesAreShownByTheHostAsTheReferenceDecodersShowThem) {
  for (const Shown& shown : {Shown{"heic-alpha.heic", "heic-alpha.png", 0}, Shown{"heic-10bit.heic", "heic-10bit.png", 1},
                             Shown{"avif-grid.avif", "avif-grid.png", 0}, Shown{"avif-turned.avif", "avif-turned.png", 0},
                             Shown{"avif-mif1.avif", "avif-420.png", 0}}) {
    ExpectShownAsItsReference(shown);
  }
  bool isArchive = false;
  EXPECT_EQ(PluginIsSupported(row_, Write("text.heic", "not a picture"), isArchive), 0);
}

int __stdcall StopAtOnce(int, int, long userValue) {
  ++*reinterpret_cast<int*>(userValue);
  return 1;
}

TEST_F(HeifPluginTest, MemoryOffsetsAndFailuresAnswerAsEveryPicturePluginOfOurs) {
  const std::string avif = PhotoFile("avif-420.avif");
  const auto getPicture = Export<GetPictureFunction>("GetPicture");
  HLOCAL info = nullptr, bits = nullptr;
  ASSERT_EQ(getPicture(avif.data(), static_cast<long>(avif.size()), spi::kSourceMemory, &info, &bits, nullptr, 0), 0);
  EXPECT_EQ(::LocalSize(bits), (spi::Dib{96, 64, {}}.Stride() * 64));
  ::LocalFree(info);
  ::LocalFree(bits);
  const std::string packed = Write("packed.bin", std::string(100, 'x') + avif);
  ASSERT_EQ(getPicture(packed.c_str(), 100, spi::kSourceFile, &info, &bits, nullptr, 0), 0);
  ::LocalFree(info);
  ::LocalFree(bits);

  struct Case {
    const char* what;
    std::string path;
    spi::SpiProgressCallback progress;
    int result;
  };
  const Case cases[] = {
      {"stopped by the host", Write("a.avif", avif), StopAtOnce, 1},
      {"not a picture", Write("b.avif", "BM not ours"), nullptr, 2},
      {"truncated", Write("c.avif", avif.substr(0, avif.size() / 2)), nullptr, 3},
      {"missing", dir_ / "none.avif", nullptr, 6},
  };
  for (const Case& c : cases) {
    info = reinterpret_cast<HLOCAL>(1), bits = reinterpret_cast<HLOCAL>(1);
    int calls = 0;
    EXPECT_EQ(getPicture(c.path.c_str(), 0, spi::kSourceFile, &info, &bits, c.progress, reinterpret_cast<long>(&calls)),
              c.result)
        << c.what;
    EXPECT_EQ(info, nullptr) << c.what;
    EXPECT_EQ(bits, nullptr) << c.what;
  }

  const auto getPictureInfo = Export<GetPictureInfoFunction>("GetPictureInfo");
  spi::PictureInfo picture{};
  ASSERT_EQ(getPictureInfo(Write("t.avif", PhotoFile("avif-turned.avif")).c_str(), 0, spi::kSourceFile, &picture), 0);
  EXPECT_EQ(picture.width, 64);  // turned a quarter: the stored 96 x 64 stands upright
  EXPECT_EQ(picture.height, 96);
  EXPECT_EQ(picture.colorDepth, 24);
}

// Rotation, mirroring and crop all left out: libheif has one switch for them.
TEST_F(HeifPluginTest, AutoRotateOffShowsThePicturesAsStored) {
  ExpectAutoRotateObeyed({Shown{"avif-turned.avif", "avif-turned.stored.png", 0},
                          Shown{"avif-cropped.avif", "avif-cropped.stored.avifdec.png", 2}},
                         Shown{"avif-turned.avif", "avif-turned.png", 0});
}

class JxlPluginTest : public PhotoPluginTest {
 protected:
  JxlPluginTest() : PhotoPluginTest("ifjxl.spi") {}
};

// Decoded on the machine's threads, every one joined before the call returns.
TEST_F(JxlPluginTest, PicturesAreShownByTheHostAsDjxlShowsThem) {
  EXPECT_FALSE(PluginTable[row_].isArchive);
  ASSERT_EQ(Log().size(), 4u);
  EXPECT_EQ(Log()[3], "ファイル形式  : *.jxl: JPEG XL; ");
  for (const Shown& shown : {Shown{"jxl-turned.jxl", "jxl-turned.png", 1}, Shown{"jxl-alpha.jxl", "jxl-alpha.png", 0},
                             Shown{"jxl-animation.jxl", "jxl-animation.png", 0}, Shown{"jxl-lossy.jxl", "jxl-lossy.png", 1}}) {
    ExpectShownAsItsReference(shown);
  }
  bool isArchive = false;
  EXPECT_EQ(PluginIsSupported(row_, Write("text.jxl", "not a picture"), isArchive), 0);
  EXPECT_EQ(PluginIsSupported(row_, Write("a.avif", PhotoFile("avif-420.avif")), isArchive), 0);
}

TEST_F(JxlPluginTest, AutoRotateOffShowsThePicturesAsStored) {
  ExpectAutoRotateObeyed({Shown{"jxl-turned.jxl", "jxl-turned.stored.png", 1}},
                         Shown{"jxl-turned.jxl", "jxl-turned.png", 1});
}

}  // namespace
