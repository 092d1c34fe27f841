#pragma once
// The pictures the viewer decodes itself: BMP and JPEG files, chosen by the
// file name's extension, decoded straight into a bitmap of the file's own
// pixel format (JPEG: 24 bits per pixel).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ui/Bitmap.h"

// Whether the extension names a native reader whose picture can be shown
// ("bmp", "jpg", "jpeg", without regard to letter case).
bool HasNativeReader(const std::string& path);

// Decodes the file at `path` into `picture`, a JPEG turned `upright` as its
// EXIF orientation says. False, with `picture` untouched,
// when the extension names no native reader or the file cannot be opened;
// false, with `picture` emptied, when the file turns out to be damaged. Throws
// what allocating the picture throws.
bool DecodeNativePicture(const std::string& path, ui::Bitmap& picture, bool upright);

// How a decode on the side (reading ahead on another thread) differs: the
// file is left free for others to move, delete or write while it is read, a
// picture of more than `maxBytes` is not decoded, and `stop` abandons it.
// A JPEG of the same size as `picture` is decoded into its memory, when no
// other picture shares it: fresh memory costs a page fault every 4 KB.
struct SideDecode {
  size_t maxBytes;
  const std::atomic<bool>* stop;
  bool reuse = false;
  bool upright = true;  // a JPEG turned as its EXIF orientation says
};

// DecodeNativePicture for a decode on the side: false whenever the picture
// was not made (no native reader, unreadable, damaged, too large, stopped).
bool DecodeNativePictureOnTheSide(const std::string& path, ui::Bitmap& picture, const SideDecode& side);

// The same for the bytes of a BMP file in memory.
bool DecodeBmpBytes(std::span<const uint8_t> file, ui::Bitmap& picture);
