#pragma once
// The figures of stepping to the next picture: back to back and after a look,
// windowed and full screen, against the bare decode of the same file in the
// same run; the slide show's gaps; the peak private bytes of a long run.
#include <string>

// `jpeg` is a 24-megapixel JPEG; the folders of copies are made beside it.
int TimeNextPicture(const std::string& base, const std::string& jpeg);
// In a fresh process: the peak private bytes of a long run of steps.
int MeasureNextMemory(const std::string& base, const std::string& jpeg);
