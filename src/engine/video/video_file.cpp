/*
 * Reads the video stream of an MP4 file through FFmpeg libraries that are opened at run time. The
 * constructor opens file, stream and codec; Advance then pulls one picture at a time, feeding
 * packets whenever the codec asks for more, and Picture converts the one now held to RGBA. They
 * all work on one Decoder, whose frame is overwritten by each Advance, so a picture must be
 * fetched before the next step. Failing library calls pass through Checked and leave as
 * VideoError.
 */
#include "engine/video/video_file.h"

#include <dlfcn.h>
#include <fmt/core.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace Engine {
namespace {

constexpr int kLargestSide = 4096;
constexpr size_t kOverrunBytes = 64;  // the converter writes whole vectors, also at the end of the last row

// The layout of the libraries' records holds within one major version only.
void* OpenLibrary(const char* name, int majorVersion) {
  // For example, "libavutil" and 58 give libavutil.so.58.
  const std::string file = fmt::format("{}.so.{}", name, majorVersion);
  // RTLD_NOW makes unresolved symbols fail here and not in the middle of a video; RTLD_LOCAL keeps
  // the library's symbols from serving others loaded later.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) throw VideoError(file + " is not installed");
  return library;
}

void* FindFunction(void* library, const char* name) {
  void* function = dlsym(library, name);
  if (!function) throw VideoError(fmt::format("the video libraries lack {}", name));
  return function;
}

// Declares a member with the name and type of the library's function. decltype only reads the
// declaration, so the program needs no linking against FFmpeg.
#define LOADED(library, name) decltype(&::name) name = reinterpret_cast<decltype(&::name)>(FindFunction(library, #name))

// Members are initialized in the order they are declared, so the four handles must stay above the
// functions looked up in them.
struct Libraries {
  void* util = OpenLibrary("libavutil", LIBAVUTIL_VERSION_MAJOR);
  void* codec = OpenLibrary("libavcodec", LIBAVCODEC_VERSION_MAJOR);
  void* format = OpenLibrary("libavformat", LIBAVFORMAT_VERSION_MAJOR);
  void* scale = OpenLibrary("libswscale", LIBSWSCALE_VERSION_MAJOR);

  LOADED(util, av_frame_alloc);
  LOADED(util, av_frame_free);
  LOADED(util, av_log_set_level);
  LOADED(util, av_strerror);
  LOADED(codec, av_packet_alloc);
  LOADED(codec, av_packet_free);
  LOADED(codec, av_packet_unref);
  LOADED(codec, avcodec_alloc_context3);
  LOADED(codec, avcodec_flush_buffers);
  LOADED(codec, avcodec_free_context);
  LOADED(codec, avcodec_open2);
  LOADED(codec, avcodec_parameters_to_context);
  LOADED(codec, avcodec_receive_frame);
  LOADED(codec, avcodec_send_packet);
  LOADED(format, av_find_best_stream);
  LOADED(format, av_find_input_format);
  LOADED(format, av_read_frame);
  LOADED(format, av_seek_frame);
  LOADED(format, avformat_close_input);
  LOADED(format, avformat_open_input);
  LOADED(scale, sws_freeContext);
  LOADED(scale, sws_getCachedContext);
  LOADED(scale, sws_scale);

  Libraries() { av_log_set_level(AV_LOG_QUIET); }  // failures reach the caller instead
};

#undef LOADED

const Libraries& Loaded() {
  // Opened once, on first use. If the constructor throws, the static stays uninitialized and the
  // next call tries again.
  static const Libraries libraries;
  return libraries;
}

// Gives back results of 0 and above, so a call that returns an index can be wrapped in place.
int Checked(int result) {
  if (result >= 0) return result;
  char reason[AV_ERROR_MAX_STRING_SIZE] = {};
  Loaded().av_strerror(result, reason, sizeof reason);
  throw VideoError(reason);
}

}  // namespace

// Owns all that its pointers name except the stream, which belongs to the container. av must stay
// first, since packet and frame are allocated through it.
struct VideoFile::Decoder {
  const Libraries& av = Loaded();
  AVFormatContext* container = nullptr;
  AVStream* stream = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av.av_packet_alloc();
  AVFrame* frame = av.av_frame_alloc();
  SwsContext* converter = nullptr;

  // Also runs when the VideoFile constructor throws halfway. These functions accept pointers that
  // are still null.
  ~Decoder() {
    av.sws_freeContext(converter);
    av.av_frame_free(&frame);
    av.av_packet_free(&packet);
    av.avcodec_free_context(&codec);
    av.avformat_close_input(&container);
  }

  // Hands the codec the stream's next packet, or tells it that there is no more.
  void Feed() {
    do {
      // The packet is used again, so its old data must be released before each read.
      av.av_packet_unref(packet);
      const int result = av.av_read_frame(container, packet);
      // A null packet makes the codec hand out the pictures it still holds back.
      if (result == AVERROR_EOF) return void(Checked(av.avcodec_send_packet(codec, nullptr)));
      Checked(result);
    } while (packet->stream_index != stream->index);
    // The codec has room for it, because Advance calls Feed only after being told that more input
    // is needed.
    Checked(av.avcodec_send_packet(codec, packet));
  }
};

VideoFile::VideoFile(const std::filesystem::path& file) : decoder_(std::make_unique<Decoder>()) {
  Decoder& d = *decoder_;
  // Protocol and format are named, so that neither the path nor the contents can choose others.
  const std::string address = "file:" + file.string();
  Checked(d.av.avformat_open_input(&d.container, address.c_str(), d.av.av_find_input_format("mp4"), nullptr));
  const AVCodec* codec = nullptr;
  // The two -1 leave the choice of stream to the library, which also fills in the decoder. A file
  // without video, or without a decoder for it, gives a negative result and throws.
  d.stream =
      d.container->streams[Checked(d.av.av_find_best_stream(d.container, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0))];
  d.codec = d.av.avcodec_alloc_context3(codec);
  if (!d.codec || !d.packet || !d.frame) throw VideoError("out of memory");
  Checked(d.av.avcodec_parameters_to_context(d.codec, d.stream->codecpar));
  // A limit on the area, 16,777,216 pixels, so 8192 by 2048 is within it too. It is set before the
  // codec is opened and so holds from the first picture.
  d.codec->max_pixels = int64_t{kLargestSide} * kLargestSide;
  Checked(d.av.avcodec_open2(d.codec, codec, nullptr));
}

// Defined here because unique_ptr needs the complete Decoder to delete it.
VideoFile::~VideoFile() = default;

std::optional<double> VideoFile::Advance() {
  Decoder& d = *decoder_;
  int result = 0;
  while ((result = d.av.avcodec_receive_frame(d.codec, d.frame)) == AVERROR(EAGAIN)) d.Feed();
  if (result == AVERROR_EOF) return std::nullopt;
  Checked(result);
  // The timestamp counts ticks of the stream's time base: 30720 ticks of 1/15360 second give 2.0.
  return static_cast<double>(d.frame->best_effort_timestamp) * av_q2d(d.stream->time_base);
}

Bitmap VideoFile::Picture() {
  Decoder& d = *decoder_;
  const AVFrame& frame = *d.frame;
  // The frame is empty before the first Advance and after one that found the end.
  if (!frame.data[0]) throw VideoError("it has no picture");
  // The converter is kept while size and format stay the same and replaced when they change. Both
  // sizes are equal, so only the form of the pixels changes.
  d.converter =
      d.av.sws_getCachedContext(d.converter, frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                                frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
  if (!d.converter) throw VideoError("its colours are in an unknown form");

  Bitmap bitmap;
  bitmap.width = frame.width;
  bitmap.height = frame.height;
  // Widened before multiplying, so that the product is not computed in int. 1920 by 1080 gives
  // 8,294,400 bytes, and the buffer has 64 more until the conversion is done.
  const size_t bytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4;
  bitmap.pixels.resize(bytes + kOverrunBytes);
  uint8_t* const planes[4] = {bitmap.pixels.data()};
  const int strides[4] = {frame.width * 4};
  Checked(d.av.sws_scale(d.converter, frame.data, frame.linesize, 0, frame.height, planes, strides));
  bitmap.pixels.resize(bytes);
  return bitmap;
}

void VideoFile::Rewind() {
  Decoder& d = *decoder_;
  Checked(d.av.av_seek_frame(d.container, d.stream->index, 0, AVSEEK_FLAG_BACKWARD));
  // Drops pictures from before the seek and ends the drained state, without which the codec would
  // go on reporting the end.
  d.av.avcodec_flush_buffers(d.codec);
}

}  // namespace Engine
