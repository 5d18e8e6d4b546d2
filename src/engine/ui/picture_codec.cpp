#include "engine/ui/picture_codec.h"

// clang-format off: libjpeg's header needs the standard ones before it.
#include <cstddef>
#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/log.h"

namespace Engine::PictureCodec {
namespace {

// A decoder is handed the file this much at a time, so that it reads no further than it needs, and a stop is seen
// within one such piece: at zlib's utmost packing, some 8 MB of rows.
constexpr size_t kPieceBytes = 8 * 1024;
// libpng's largest chunk other than the pixels. Those the game does not read (texts, colour profiles) are skipped
// unread, so this bounds only a palette and its transparency.
constexpr size_t kPngChunkBytes = 1 << 20;
// libjpeg's own memory beside the rows that it hands us: the coefficients of a progressive picture at the largest
// size taken are some 75 MB.
constexpr long kJpegMemoryBytes = 128L << 20;
// A progressive JPEG comes in a few scans, each a pass over the whole picture, and an encoder writes a dozen or so. A
// scan takes as few as 27 bytes of the file, so a reply of megabytes could hold a hundred thousand of them, each
// costing as much as a small picture: one with more than this many is refused as it comes to them.
constexpr int kJpegScans = 100;

// The decoder's first complaint about one picture, said once it is done with: one line for a picture at most.
struct Complaint {
  char text[JMSG_LENGTH_MAX + 64] = {};
  bool said = false;

  void Note(const char* message) {
    if (text[0] == '\0') std::snprintf(text, sizeof text, "%s", message ? message : "");
  }
  void Say(const char* what) {
    if (text[0] != '\0' && !std::exchange(said, true)) {
      Log::Warning("{} from outside: the decoder says {}", what, Log::Quote(text));
    }
  }
};

bool StopSet(const std::stop_token* stop) { return stop && stop->stop_requested(); }

// ---- PNG, read as a stream handed over a piece at a time, so that reading ends at the last row.

struct PngReading {
  Complaint complaint;
  Int2 declared{0};
  Limits limits;
  bool headerOnly = false;
  bool refused = false;      // at its header
  bool haveInfo = false;     // its transformations are set, and its rows can come
  int rows = 0;              // handed over, of all its passes
  Pixels* pixels = nullptr;  // allotted once the header is read
};

PngReading& Of(png_structp png) { return *static_cast<PngReading*>(png_get_progressive_ptr(png)); }

void OnPngWarning(png_structp png, png_const_charp message) {
  static_cast<PngReading*>(png_get_error_ptr(png))->complaint.Note(message);
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  OnPngWarning(png, message);
  png_longjmp(png, 1);
}

// These run inside libpng, which may jump out of them: they hold nothing that needs destroying.
void OnPngInfo(png_structp png, png_infop info) {
  PngReading& reading = Of(png);
  reading.declared = Int2(static_cast<int>(std::min<png_uint_32>(png_get_image_width(png, info), 1u << 30)),
                          static_cast<int>(std::min<png_uint_32>(png_get_image_height(png, info), 1u << 30)));
  if (reading.headerOnly || !reading.limits.Allow(reading.declared)) {
    reading.refused = !reading.headerOnly;
    png_process_data_pause(png, 0);
    return;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  reading.haveInfo = true;
  png_process_data_pause(png, 1);  // the rows' buffer is allotted outside libpng, which cannot pass an exception on
}

void OnPngRow(png_structp png, png_bytep row, png_uint_32 number, int) {
  PngReading& reading = Of(png);
  if (!row || !reading.pixels || number >= static_cast<png_uint_32>(reading.pixels->height)) return;
  ++reading.rows;
  png_progressive_combine_row(png, const_cast<uint8_t*>(reading.pixels->Row(static_cast<int>(number))), row);
}

// Whether libpng has had every row of every pass: what follows them is not read.
bool PngRowsDone(png_structp png, const PngReading& reading) {
  if (!reading.haveInfo) return false;
  return png_get_current_pass_number(png) > 6 ||
         (png_get_interlace_type(png, nullptr) == PNG_INTERLACE_NONE &&
          png_get_current_row_number(png) >= static_cast<png_uint_32>(reading.declared.y));
}

struct PngStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

Pixels DecodePng(std::string_view bytes, const Limits& limits, bool headerOnly, const std::stop_token* stop,
                 Decoding& decoding) {
  PngReading reading{.limits = limits, .headerOnly = headerOnly};
  Pixels pixels;
  PngStructs structs;
  structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, OnPngError, OnPngWarning);
  if (!structs.png) return {};
  structs.info = png_create_info_struct(structs.png);
  if (!structs.info) return {};
  size_t at = 0;
  bool whole = false;
  if (setjmp(png_jmpbuf(structs.png)) == 0) {
    png_structp png = structs.png;
    // The decoder's own guards: a header that declares more is refused by libpng itself.
    const auto side = static_cast<png_uint_32>(headerOnly ? 0x7fffffff : std::max(1, limits.maxSide));
    png_set_user_limits(png, side, side);
    png_set_chunk_malloc_max(png, kPngChunkBytes);
    png_set_chunk_cache_max(png, 128);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);  // all but the pixels and their palette
    png_set_benign_errors(png, 1);
    png_set_progressive_read_fn(png, &reading, OnPngInfo, OnPngRow, nullptr);
    for (bool resume = false; !reading.refused && !StopSet(stop);) {
      if (reading.haveInfo && !reading.pixels) {
        if (headerOnly) break;
        pixels.width = reading.declared.x;
        pixels.height = reading.declared.y;
        pixels.rgba.resize(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4);
        reading.pixels = &pixels;
        decoding.pixelBytes = pixels.rgba.size();
        resume = true;
      }
      if (PngRowsDone(png, reading)) {
        whole = true;
        break;
      }
      if (std::exchange(resume, false)) {
        png_process_data(png, structs.info, nullptr, 0);  // what libpng kept when it paused
        continue;
      }
      if (at >= bytes.size()) break;
      const size_t piece = std::min(kPieceBytes, bytes.size() - at);
      const size_t before = at;
      at += piece;
      png_process_data(png, structs.info, reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data() + before)), piece);
      if (reading.declared.x > 0 && (headerOnly || reading.refused)) break;
    }
    if (!whole && reading.pixels && PngRowsDone(png, reading)) whole = true;
  }
  decoding.rows = reading.rows;
  decoding.declared = reading.declared;
  decoding.bytesRead = at;
  if (!StopSet(stop) && !headerOnly) reading.complaint.Say("A PNG picture");  // a header is read again to decode
  if (!whole || StopSet(stop)) return {};
  return pixels;
}

// ---- JPEG, read through a source that hands the file over a piece at a time and ends it once `stop` is set.

struct JpegReading {
  jpeg_error_mgr errors;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  Complaint complaint;
  jpeg_source_mgr source;
  jpeg_progress_mgr progress;
  std::string_view bytes;
  size_t at = 0;
  const std::stop_token* stop = nullptr;
};

JpegReading& Of(j_common_ptr info) { return *reinterpret_cast<JpegReading*>(info->err); }

void NoteJpegMessage(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  info->err->format_message(info, message);
  Of(info).complaint.Note(message);
}

[[noreturn]] void OnJpegError(j_common_ptr info) {
  NoteJpegMessage(info);
  std::longjmp(Of(info).jump, 1);
}

void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->num_warnings++ == 0) NoteJpegMessage(info);  // a warning; the rest is tracing
}

void OnJpegOutput(j_common_ptr info) { NoteJpegMessage(info); }

// Asked as the decoder goes through the file, before any row is handed on.
void WatchJpegScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kJpegScans) return;
  char message[64];
  std::snprintf(message, sizeof message, "it holds more than %d scans", kJpegScans);
  Of(info).complaint.text[0] = '\0';  // why it is refused says more than a warning about one of its scans
  Of(info).complaint.Note(message);
  std::longjmp(Of(info).jump, 1);
}

boolean FillJpegInput(j_decompress_ptr info) {
  JpegReading& reading = Of(reinterpret_cast<j_common_ptr>(info));
  static const JOCTET kEnd[] = {0xff, JPEG_EOI};
  if (reading.at >= reading.bytes.size() || StopSet(reading.stop)) {
    // An end as the decoder would meet it, so that it stops at once.
    info->src->next_input_byte = kEnd;
    info->src->bytes_in_buffer = sizeof kEnd;
    return TRUE;
  }
  const size_t piece = std::min(kPieceBytes, reading.bytes.size() - reading.at);
  info->src->next_input_byte = reinterpret_cast<const JOCTET*>(reading.bytes.data() + reading.at);
  info->src->bytes_in_buffer = piece;
  reading.at += piece;
  return TRUE;
}

void SkipJpegInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  JpegReading& reading = Of(reinterpret_cast<j_common_ptr>(info));
  auto skip = static_cast<size_t>(count);
  if (skip <= info->src->bytes_in_buffer) {
    info->src->next_input_byte += skip;
    info->src->bytes_in_buffer -= skip;
    return;
  }
  skip -= info->src->bytes_in_buffer;
  info->src->bytes_in_buffer = 0;
  reading.at = std::min(reading.bytes.size(), reading.at + skip);
}

void NoJpegStep(j_decompress_ptr) {}

// The smallest of the decoder's scales, in eighths, at which the picture is at least that large on each side.
int EighthsFor(Int2 size, Int2 atLeast) {
  for (int eighths = 1; eighths < 8; ++eighths) {
    if ((int64_t{size.x} * eighths + 7) / 8 >= atLeast.x && (int64_t{size.y} * eighths + 7) / 8 >= atLeast.y)
      return eighths;
  }
  return 8;
}

struct JpegStructs {
  jpeg_decompress_struct info{};
  bool made = false;
  ~JpegStructs() {
    if (made) jpeg_destroy_decompress(&info);
  }
};

Pixels DecodeJpeg(std::string_view bytes, Int2 atLeast, const Limits& limits, bool headerOnly,
                  const std::stop_token* stop, Decoding& decoding) {
  JpegReading reading{};
  reading.bytes = bytes;
  reading.stop = stop;
  JpegStructs structs;
  Pixels pixels;
  std::vector<JSAMPROW> rows;
  bool whole = false;
  jpeg_decompress_struct& info = structs.info;
  info.err = jpeg_std_error(&reading.errors);
  reading.errors.error_exit = OnJpegError;
  reading.errors.emit_message = OnJpegMessage;
  reading.errors.output_message = OnJpegOutput;
  if (setjmp(reading.jump) == 0) {
    jpeg_create_decompress(&info);
    structs.made = true;
    info.mem->max_memory_to_use = kJpegMemoryBytes;
    reading.source.init_source = NoJpegStep;
    reading.source.fill_input_buffer = FillJpegInput;
    reading.source.skip_input_data = SkipJpegInput;
    reading.source.resync_to_restart = jpeg_resync_to_restart;
    reading.source.term_source = NoJpegStep;
    info.src = &reading.source;
    reading.progress.progress_monitor = WatchJpegScans;
    info.progress = &reading.progress;
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
      decoding.declared = Int2(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
      if (!headerOnly && limits.Allow(decoding.declared) && !StopSet(stop)) {
        info.out_color_space = JCS_EXT_RGBA;
        info.scale_num = static_cast<unsigned>(EighthsFor(decoding.declared, atLeast));
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
        pixels.width = static_cast<int>(info.output_width);
        pixels.height = static_cast<int>(info.output_height);
        pixels.rgba.resize(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4);
        decoding.pixelBytes = pixels.rgba.size();
        jpeg_start_decompress(&info);
        if (info.output_components != 4 || static_cast<int>(info.output_width) != pixels.width ||
            static_cast<int>(info.output_height) != pixels.height) {
          ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
        }
        while (info.output_scanline < info.output_height && !StopSet(stop)) {
          JSAMPROW row = const_cast<uint8_t*>(pixels.Row(static_cast<int>(info.output_scanline)));
          jpeg_read_scanlines(&info, &row, 1);
          decoding.rows = static_cast<int>(info.output_scanline);
        }
        whole = info.output_scanline == info.output_height;  // what follows the last row is not read
      }
    }
  }
  decoding.bytesRead = reading.at;
  if (!StopSet(stop) && !headerOnly) reading.complaint.Say("A JPEG picture");
  if (!whole || StopSet(stop)) return {};
  return pixels;
}

enum class Kind { None, Png, Jpeg };

Kind KindOf(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return Kind::Png;
  if (bytes.starts_with("\xff\xd8")) return Kind::Jpeg;
  return Kind::None;
}

// ---- PNG, written.

void OnWriteError(png_structp png, png_const_charp message) {
  static_cast<Complaint*>(png_get_error_ptr(png))->Note(message);
  png_longjmp(png, 1);
}

void OnWriteWarning(png_structp, png_const_charp) {}  // of our own pixels: nothing from outside to say

void AppendPng(png_structp png, png_bytep bytes, size_t size) {
  bool failed = false;
  try {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), size);
  } catch (...) {  // nothing may be thrown through libpng
    failed = true;
  }
  if (failed) png_error(png, "out of memory");
}

void NoFlush(png_structp) {}

struct PngWriting {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriting() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

}  // namespace

Int2 SizeOf(std::string_view bytes) {
  Decoding decoding;
  const Limits any{.maxSide = 1 << 30, .maxPixels = INT64_MAX};
  switch (KindOf(bytes)) {
    case Kind::Png:
      DecodePng(bytes, any, true, nullptr, decoding);
      break;
    case Kind::Jpeg:
      DecodeJpeg(bytes, Int2(1), any, true, nullptr, decoding);
      break;
    case Kind::None:
      break;
  }
  return decoding.declared;
}

Pixels Decode(std::string_view bytes, Int2 atLeast, const Limits& limits, const std::stop_token& stop,
              Decoding* decoding) {
  Decoding ignored;
  Decoding& into = decoding ? *decoding : ignored;
  into = {};
  switch (KindOf(bytes)) {
    case Kind::Png:
      return DecodePng(bytes, limits, false, &stop, into);
    case Kind::Jpeg:
      return DecodeJpeg(bytes, glm::max(atLeast, Int2(1)), limits, false, &stop, into);
    case Kind::None:
      break;
  }
  return {};
}

std::string EncodePng(const Bitmap& bitmap) {
  std::vector<uint8_t> straight = bitmap.pixels;
  for (size_t i = 0; i < straight.size(); i += 4) {
    const int alpha = straight[i + 3];
    if (alpha == 0 || alpha == 255) continue;
    for (size_t c = i; c < i + 3; ++c) straight[c] = static_cast<uint8_t>(std::min(255, straight[c] * 255 / alpha));
  }
  if (bitmap.width < 1 || bitmap.height < 1 ||
      straight.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4) {
    throw std::runtime_error("cannot encode a picture: it has no pixels");
  }
  std::string png;
  png.reserve(straight.size() / 4 + 1024);
  Complaint complaint;
  PngWriting writing;
  writing.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &complaint, OnWriteError, OnWriteWarning);
  if (writing.png) writing.info = png_create_info_struct(writing.png);
  if (!writing.info) throw std::runtime_error("cannot encode a picture: out of memory");
  if (setjmp(png_jmpbuf(writing.png)) == 0) {
    png_set_write_fn(writing.png, &png, AppendPng, NoFlush);
    png_set_IHDR(writing.png, writing.info, static_cast<png_uint_32>(bitmap.width),
                 static_cast<png_uint_32>(bitmap.height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writing.png, writing.info);
    for (int y = 0; y < bitmap.height; ++y) {
      png_write_row(writing.png, straight.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) * 4);
    }
    png_write_end(writing.png, nullptr);
    return png;
  }
  throw std::runtime_error(std::string("cannot encode a picture: ") + complaint.text);
}

}  // namespace Engine::PictureCodec
