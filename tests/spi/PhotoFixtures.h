#pragma once
// The photo-format test pictures of tests/spi/photos (made by the formats'
// own encoders, see the scripts there) and their references, for the photo
// plug-ins' decoders natively and under Wine.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "spi/common/Dib.h"
#include "spi/common/SpiResult.h"

namespace spi_testing {

// The bytes of a file in tests/spi/photos.
std::string PhotoFile(const std::string& name);
// A reference picture of tests/spi/photos (a PNG), as the picture plug-in
// decodes it: alpha composited over the same background as ours.
spi::Dib PhotoReference(const std::string& name);
// The largest difference of one channel of one pixel; -1 when the sides differ.
int MaxDifference(const spi::Dib& a, const spi::Dib& b);
// The mean difference of the channels in hundredths of a level; -1 when the sides differ.
int MeanDifference(const spi::Dib& a, const spi::Dib& b);

using PhotoDecoder = std::function<spi::SpiResult(std::span<const uint8_t> file, spi::Dib& dib)>;
// Cuts `file` at many lengths and damages single bytes: each is refused as
// broken or unknown, or (cut after the picture's data, an animation's later
// frames) shows the whole picture. Damaged bytes may still decode to some
// picture, within the limits; ASan watches the reads natively.
void ExpectCutsAndDamageRefused(const std::string& file, const PhotoDecoder& decode);

}  // namespace spi_testing
