/*
 * Builds JPEG and PNG files in memory, many of them with sizes, scans or chunks that an encoder
 * would not write by itself. The JPEG functions start from the output of Jpeg and patch or
 * rearrange its segments, finding the frame with FrameHeader and rewriting its size with Declare.
 * The PNG ones assemble chunks through PngOf, which adds lengths and checksums, or splice into an
 * encoded file at fixed offsets; InterlacedPng is plain libpng output.
 */
#include "forge/forged_pictures.h"

// clang-format off: libjpeg's header needs the standard ones before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/render/graphics.h"

namespace Testing {
namespace {

// The reflected CRC-32 that PNG asks for, with its table built on the first call. The text
// 123456789 gives cbf43926.
uint32_t Crc(std::string_view bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  uint32_t c = 0xffffffffu;
  for (const unsigned char byte : bytes) c = table[(c ^ byte) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::string BigEndian(uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

// Where a frame header's height begins in the JPEG, after its marker.
size_t FrameHeader(const std::string& jpeg) {
  // Starts behind the two-byte start marker and hops from segment to segment. A length counts its
  // own two bytes but not the marker, hence the 2 added. The result is the place of the marker's
  // 0xff.
  for (size_t at = 2; at + 4 < jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (marker >= 0xc0 && marker <= 0xc2) return at;
    at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
  }
  throw std::logic_error("no frame header");
}

void Declare(std::string& jpeg, size_t frame, Engine::Int2 size) {
  // Marker, length and precision take five bytes. Height comes before width, two bytes each, so a
  // size above 65535 loses its upper bits.
  jpeg.replace(frame + 5, 4, BigEndian(static_cast<uint32_t>(size.y), 2) + BigEndian(static_cast<uint32_t>(size.x), 2));
}

}  // namespace

std::string Jpeg(Engine::Int2 size, int quality, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long length = 0;
  jpeg_mem_dest(&info, &out, &length);
  info.image_width = static_cast<JDIMENSION>(size.x);
  info.image_height = static_cast<JDIMENSION>(size.y);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Quality and progression have to be set after the defaults, which would overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(size.x) * 3);
  for (size_t i = 0; i < row.size(); i += 3) row[i] = 200, row[i + 1] = 60, row[i + 2] = 30;
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing flushes the last bytes and settles out and length, so the copy has to come after it.
  // libjpeg allocates the buffer with malloc and leaves it to the caller to free.
  jpeg_finish_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(out), length);
  jpeg_destroy_compress(&info);
  std::free(out);
  return jpeg;
}

std::string JpegOfScans(Engine::Int2 size, int scans) {
  std::string jpeg = Jpeg(size, 90, true);
  // Within scan data a 0xff byte is followed by a zero or a restart marker, so the last such pair
  // is a scan header.
  const size_t last = jpeg.rfind("\xff\xda"), end = jpeg.size() - 2;  // the last scan, and the end marker
  const std::string scan = jpeg.substr(last, end - last);
  std::string more;
  for (int count = kJpegScans; count < scans; ++count) more += scan;
  return jpeg.insert(end, more);
}

std::string JpegDeclaring(Engine::Int2 size) {
  std::string jpeg = Jpeg({16, 16});
  Declare(jpeg, FrameHeader(jpeg), size);
  return jpeg;
}

std::string JpegHidingItsSize(Engine::Int2 hidden, std::string_view beforeFrame, Engine::Int2 shown) {
  const std::string honest = Jpeg({16, 16});
  const size_t frameAt = FrameHeader(honest);
  const size_t frameLength = 2 + (static_cast<unsigned char>(honest[frameAt + 2]) << 8 |
                                  static_cast<unsigned char>(honest[frameAt + 3]));
  std::string frame = honest.substr(frameAt, frameLength);
  Declare(frame, 0, hidden);
  std::string rest = honest.substr(2);
  // The rest has already lost the two start bytes, so the frame sits two places earlier in it.
  rest.erase(frameAt - 2, frameLength);
  // The start, what stands before the frame, and the frame: a reader that takes the bytes after the start for a
  // segment's marker and length lands that far on, in the comment.
  std::string jpeg = "\xff\xd8" + std::string(beforeFrame) + frame;
  // If this gives 60 while the comment's data begins at 44, 16 filler bytes put the second frame
  // exactly at 60. A reader that follows the segments properly skips it as part of the comment.
  const size_t lands = 4 + (static_cast<unsigned char>(jpeg[4]) << 8 | static_cast<unsigned char>(jpeg[5]));
  const size_t commentData = jpeg.size() + 4;
  // Checked before the subtraction below, which is unsigned and would wrap to a huge length.
  if (lands < commentData) throw std::logic_error("the reader lands before the comment");
  std::string shownFrame = frame;
  Declare(shownFrame, 0, shown);
  std::string comment(lands - commentData, 'c');
  comment += shownFrame + std::string(16, 'c');
  jpeg += "\xff\xfe" + BigEndian(static_cast<uint32_t>(comment.size() + 2), 2) + comment;
  return jpeg + rest;
}

std::string PngHeader(Engine::Int2 size, int colourType) {
  return BigEndian(static_cast<uint32_t>(size.x), 4) + BigEndian(static_cast<uint32_t>(size.y), 4) + '\x08' +
         static_cast<char>(colourType) + std::string(3, '\0');
}

std::string PngOf(std::initializer_list<std::pair<std::string_view, std::string>> chunks) {
  std::string png = "\x89PNG\r\n\x1a\n";
  for (const auto& [type, data] : chunks) {
    const std::string typed = std::string(type) + data;
    // The length covers the data alone, the checksum the type as well.
    png += BigEndian(static_cast<uint32_t>(data.size()), 4) + typed + BigEndian(Crc(typed), 4);
  }
  return png;
}

std::string PngDeclaring(Engine::Int2 size) {
  std::string png = Engine::Graphics::EncodePng(Engine::Bitmap(4, 2));
  // The width starts at 16, after the signature (8), length (4) and type (4). The checksum at 29
  // covers the 17 bytes of type and header, and is renewed so that the header still passes its
  // check.
  png.replace(16, 8, BigEndian(static_cast<uint32_t>(size.x), 4) + BigEndian(static_cast<uint32_t>(size.y), 4));
  png.replace(29, 4, BigEndian(Crc(std::string_view(png).substr(12, 17)), 4));
  return png;
}

std::string PngWithTrailingData(Engine::Int2 size, size_t trailing) {
  // Stored deflate blocks, none of them the last: the rows (each a filter byte and grey pixels), then zeros.
  std::string raw;
  for (int y = 0; y < size.y; ++y) raw += '\0' + std::string(static_cast<size_t>(size.x), static_cast<char>(y));
  raw += std::string(trailing, '\0');
  std::string stream = "\x78\x01";
  // A stored block holds at most 65535 bytes and gives its length, then the complement, low byte
  // first. A 2 by 2 picture without trailing data has 6 raw bytes, so its block begins 00 06 00 f9
  // ff.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const auto length = static_cast<uint32_t>(std::min<size_t>(65535, raw.size() - at));
    stream += '\0';
    stream += static_cast<char>(length & 0xff);
    stream += static_cast<char>(length >> 8);
    stream += static_cast<char>(~length & 0xff);
    stream += static_cast<char>((~length >> 8) & 0xff);
    stream.append(raw, at, length);
  }
  // In chunks of 64 KiB, as an encoder writes them.
  std::string png = PngOf({{"IHDR", PngHeader(size, 0)}});
  // Each call of PngOf puts the 8-byte signature in front, which may stand only once in the file
  // and is cut off again here.
  for (size_t at = 0; at < stream.size(); at += 65536) png += PngOf({{"IDAT", stream.substr(at, 65536)}}).substr(8);
  return png + PngOf({{"IEND", ""}}).substr(8);
}

std::string InterlacedPng(int width, int height, const std::vector<uint8_t>& rgba) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string out;
  png_set_write_fn(
      png, &out,
      [](png_structp self, png_bytep bytes, size_t size) {
        static_cast<std::string*>(png_get_io_ptr(self))->append(reinterpret_cast<const char*>(bytes), size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  // The pointers lead straight into rgba, which must hold width * height * 4 bytes; libpng only
  // reads through them.
  for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(rgba.data()) + static_cast<size_t>(y) * width * 4);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string PngNaming(std::string_view name) {
  const std::string honest = Engine::Graphics::EncodePng(Engine::Bitmap(64, 64));
  const std::string named(name);
  // The honest file with a profile and a text put after its header.
  const std::string extra = PngOf({{"iCCP", named + std::string("\0\0", 2) + "\x78\x9c\x03\x00\x00\x00\x00\x01"},
                                   {"tEXt", named + std::string("\0", 1) + named}});
  // The header chunk ends at 8 + 4 + 4 + 13 + 4 = 33.
  return honest.substr(0, 33) + extra.substr(8) + honest.substr(33);
}

}  // namespace Testing
