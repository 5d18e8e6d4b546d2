// PNG and JPEG pictures from outside, read and written through their own libraries rather than through the content's
// loader. The size that is judged is the one that the decoder reads from its own header call on the same bytes, and a
// picture beyond the limits is refused there, before any row is decoded; each decoder's own memory is capped besides.
// A PNG is read only up to its last row, and a JPEG of more scans than an encoder writes is refused as the decoder comes
// to them, so the work is bounded by the pixels, whatever follows them or however often they come again. What a decoder
// complains of goes into the log as one quoted line for a picture at most, never to standard error. Any thread may call
// these.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace Engine::PictureCodec {

struct Limits {
  int maxSide = 8192;
  int64_t maxPixels = int64_t{8192} * 8192;

  bool Allow(Int2 size) const {
    return std::min(size.x, size.y) >= 1 && std::max(size.x, size.y) <= maxSide && int64_t{size.x} * size.y <= maxPixels;
  }
};

// What a decoding came to, for whoever weighs its cost.
struct Decoding {
  Int2 declared{0};     // as the decoder's header call read it; zero when it read none
  size_t bytesRead = 0;  // of the file, by the decoder
  int rows = 0;          // decoded
  size_t pixelBytes = 0;  // of the buffer that the rows were decoded into
};

// Straight colours, four bytes a pixel, in our byte order.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* Row(int y) const { return rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
};

// The size that a PNG or JPEG file declares to its decoder; zero when it is neither, or its header cannot be read.
Int2 SizeOf(std::string_view bytes);

// Decoded, or empty when it cannot be, when its size is beyond the limits, or once `stop` is set. A JPEG is decoded at
// the smallest of its scaled sizes that is at least `atLeast` on each side (so it can be fitted to a box from there).
Pixels Decode(std::string_view bytes, Int2 atLeast, const Limits& limits, const std::stop_token& stop = {},
              Decoding* decoding = nullptr);

// Premultiplied pixels as a PNG file. Throws std::runtime_error when it cannot.
std::string EncodePng(const Bitmap& bitmap);

}  // namespace Engine::PictureCodec
