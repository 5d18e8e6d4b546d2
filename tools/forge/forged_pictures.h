// Pictures made for tests and benches, honest or shaped as a hostile host would shape them. Each is small to make: what it claims
// is in its headers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Testing {

// A real JPEG of that size, one colour, in one scan or, progressive, in kJpegScans.
std::string Jpeg(Engine::Int2 size, int quality = 90, bool progressive = false);
inline constexpr int kJpegScans = 10;
// A progressive JPEG of that size whose last scan comes again, to make that many scans in all: each costs the decoder
// a pass over the whole picture, for a few bytes of the file.
std::string JpegOfScans(Engine::Int2 size, int scans);
// A small JPEG whose frame header says `hidden`, behind `beforeFrame` (a fill byte "\xff", or a marker without
// parameters such as RST0) and a comment holding a frame header of `shown`, where a reader that takes the fill byte or
// marker for a segment lands.
std::string JpegHidingItsSize(Engine::Int2 hidden, std::string_view beforeFrame, Engine::Int2 shown = {512, 512});
// The JPEG of that size with its frame header saying `size` instead.
std::string JpegDeclaring(Engine::Int2 size);

// A PNG file of those chunks, each given as its type and data, with the signature and the checksums.
std::string PngOf(std::initializer_list<std::pair<std::string_view, std::string>> chunks);
std::string PngHeader(Engine::Int2 size, int colourType = 6);  // the data of IHDR, 8 bits
// A small honest PNG with its header saying `size` instead, with the right checksum.
std::string PngDeclaring(Engine::Int2 size);
// A grey PNG whose zlib stream goes on for `trailing` bytes after its rows, unfinished.
std::string PngWithTrailingData(Engine::Int2 size, size_t trailing);
// Straight pixels as an interlaced PNG.
std::string InterlacedPng(int width, int height, const std::vector<uint8_t>& rgba);
// A small PNG with a colour profile and a text under that name.
std::string PngNaming(std::string_view name);

}  // namespace Testing
