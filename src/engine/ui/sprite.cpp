#include "engine/ui/sprite.h"

#include <SDL_image.h>
#include <fmt/core.h>

#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/picture_codec.h"

namespace Engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kLongestSide = 8192;

SDL_RWops* Open(const std::string& bytes) { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); }

// The decoder's pixels, in our byte order; none when they cannot be decoded. One that the decoder gives in that order
// (an SVG one always) is not converted first: at the size of a backdrop, that copy is several megabytes at the moment
// when memory is highest.
// Of the content: pictures from outside go through their own decoders (see picture_codec.h).
Surface DecodeSurface(const std::string& bytes, const char* type = nullptr) {
  // The decoders' libraries are loaded once, before a second thread can ask for them.
  static std::once_flag loaded;
  std::call_once(loaded, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
  Surface surface(IMG_LoadTyped_RW(Open(bytes), 1, type), SDL_FreeSurface);
  if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  return surface;
}

// Those rows of the decoder's pixels, premultiplied.
Bitmap Premultiplied(const SDL_Surface& surface, int top, int height) {
  Bitmap bitmap(surface.w, height);
  uint8_t* to = bitmap.pixels.data();
  for (int y = top; y < top + height; ++y) {
    const uint8_t* from = static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
    for (int x = 0; x < bitmap.width; ++x, from += 4, to += 4) {
      for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>((from[c] * from[3] + 127) / 255);
      to[3] = from[3];
    }
  }
  return bitmap;
}

Bitmap Decode(const std::string& bytes, const char* type = nullptr) {
  const Surface surface = DecodeSurface(bytes, type);
  return surface ? Premultiplied(*surface, 0, surface->h) : Bitmap();
}

// Each new pixel is the mean of those it covers. `rowOf(y)` gives a row of the source's pixels in our byte order; when
// `kPremultiply`, their colours are straight, as the decoder gives them, and are premultiplied as they are summed, so
// that no premultiplied copy of a large picture is made first. Empty once `stop` is set.
template <bool kPremultiply, class RowOf>
Bitmap MeanOfCovered(Int2 source, const RowOf& rowOf, Int2 size, const std::stop_token& stop = {}) {
  Bitmap result(size.x, size.y);
  std::vector<int> left(static_cast<size_t>(size.x)), right(static_cast<size_t>(size.x));
  for (int x = 0; x < size.x; ++x) {
    left[x] = static_cast<int>(int64_t{x} * source.x / size.x);
    right[x] = std::max(static_cast<int>(int64_t{x + 1} * source.x / size.x), left[x] + 1);
  }
  std::vector<int64_t> sums(static_cast<size_t>(size.x) * 4);
  uint8_t* to = result.pixels.data();
  for (int y = 0; y < size.y; ++y) {
    if (stop.stop_requested()) return {};
    const int top = static_cast<int>(int64_t{y} * source.y / size.y);
    const int bottom = std::max(static_cast<int>(int64_t{y + 1} * source.y / size.y), top + 1);
    std::ranges::fill(sums, 0);
    for (int row = top; row < bottom; ++row) {
      const uint8_t* from = rowOf(row);
      for (int x = 0; x < size.x; ++x) {
        int64_t* sum = &sums[static_cast<size_t>(x) * 4];
        for (const uint8_t *pixel = from + static_cast<ptrdiff_t>(left[x]) * 4, *end = from + right[x] * 4; pixel < end;
             pixel += 4) {
          for (int c = 0; c < 3; ++c) sum[c] += kPremultiply ? (pixel[c] * pixel[3] + 127) / 255 : pixel[c];
          sum[3] += pixel[3];
        }
      }
    }
    for (int x = 0; x < size.x; ++x) {
      const int64_t count = int64_t{bottom - top} * (right[x] - left[x]);
      for (int c = 0; c < 4; ++c) *to++ = static_cast<uint8_t>(sums[static_cast<size_t>(x) * 4 + c] / count);
    }
  }
  return result;
}

// A picture from outside decoded and shrunk to that size, premultiplied. The size is no larger than the decoder's on
// either side.
Bitmap ShrunkPremultiplied(const PictureCodec::Pixels& pixels, Int2 size, const std::stop_token& stop = {}) {
  if (size == Int2(pixels.width, pixels.height)) {
    Bitmap bitmap(pixels.width, pixels.height);
    for (size_t i = 0; i < bitmap.pixels.size(); i += 4) {
      const uint8_t* from = &pixels.rgba[i];
      for (int c = 0; c < 3; ++c) bitmap.pixels[i + c] = static_cast<uint8_t>((from[c] * from[3] + 127) / 255);
      bitmap.pixels[i + 3] = from[3];
    }
    return bitmap;
  }
  return MeanOfCovered<true>(Int2(pixels.width, pixels.height), [&pixels](int row) { return pixels.Row(row); }, size,
                             stop);
}

Int2 SizeInHeader(std::string_view bytes) { return PictureCodec::SizeOf(bytes); }

constexpr PictureCodec::Limits kAnyTaken{.maxSide = kLongestSide, .maxPixels = int64_t{kLongestSide} * kLongestSide};

Bitmap Resample(const Bitmap& source, Int2 size) {
  const auto rowOf = [&source](int row) { return &source.pixels[static_cast<size_t>(row) * source.width * 4]; };
  return MeanOfCovered<false>(Int2(source.width, source.height), rowOf, size);
}

std::vector<float> NumbersOf(std::string_view tag, std::string_view attribute) {
  std::vector<float> numbers;
  for (size_t at = tag.find(attribute); at != tag.npos; at = tag.find(attribute, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    const char *next = tag.data() + at + attribute.size() + 1, *end = tag.data() + tag.size();
    for (float number = 0; next < end; ++next) {
      if (*next == ' ' || *next == ',') continue;
      const auto parsed = std::from_chars(next, end, number);
      if (parsed.ec != std::errc()) break;
      numbers.push_back(number);
      next = parsed.ptr - 1;
    }
    break;
  }
  return numbers;
}

size_t Fingerprint(std::string_view bytes) { return std::hash<std::string_view>()(bytes) ^ bytes.size(); }

// The frame of an SVG file: its view box, and where its opening tag ends.
struct Frame {
  Rect viewBox;
  size_t tagEnd = 0;
};

std::optional<Frame> FrameOf(std::string_view bytes) {
  const size_t start = bytes.find("<svg"), end = bytes.find('>', start);
  if (end == bytes.npos) return std::nullopt;
  const std::string_view tag = bytes.substr(start, end - start);
  const auto box = NumbersOf(tag, "viewBox="), width = NumbersOf(tag, "width="), height = NumbersOf(tag, "height=");
  Frame frame{{}, end};
  if (box.size() == 4) {
    frame.viewBox = {{box[0], box[1]}, {box[0] + box[2], box[1] + box[3]}};
  } else if (!width.empty() && !height.empty()) {
    frame.viewBox.max = {width[0], height[0]};
  }
  return frame;
}

// Whether a file ends as a picture does, rather than cut short: a file that is being written, or was written only in
// part, may still decode into a part of the picture.
bool EndsWhole(std::string_view bytes) {
  while (!bytes.empty() && std::isspace(static_cast<unsigned char>(bytes.back()))) bytes.remove_suffix(1);
  if (bytes.starts_with("\x89PNG")) return bytes.size() > 12 && bytes.substr(bytes.size() - 12).find("IEND") == 4;
  if (bytes.starts_with("\xff\xd8")) return bytes.ends_with("\xff\xd9");
  return bytes.ends_with("</svg>");
}

bool SameProportions(Vec2 a, Vec2 b) {
  return std::min(a.x, a.y) > 0 && std::min(b.x, b.y) > 0 && std::abs(a.x / a.y / (b.x / b.y) - 1) < 0.01f;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path) {
  std::string bytes = Assets::ReadBytes(path);
  if (!path.ends_with(".svg")) {
    auto sprite = FromBytes(std::move(bytes));
    if (!sprite) throw ContentError(path + ": not a PNG or JPEG picture");
    sprite->path_ = path;
    sprite->fingerprint_ = Fingerprint(sprite->bytes_);
    sprite->bytes_.clear();
    sprite->bytes_.shrink_to_fit();
    return sprite;
  }

  const auto frame = FrameOf(bytes);
  if (!frame) throw ContentError(path + ": not an SVG picture");
  if (frame->viewBox.Empty()) throw ContentError(path + ": the picture has no size");
  auto sprite = std::make_shared<Sprite>();
  sprite->viewBox_ = frame->viewBox;
  sprite->size_ = sprite->viewBox_.Size();
  sprite->tagEnd_ = frame->tagEnd;
  sprite->path_ = path;
  sprite->fingerprint_ = Fingerprint(bytes);
  return sprite;
}

Int2 Sprite::DeclaredSize(std::string_view bytes) { return SizeInHeader(bytes); }

Bitmap Sprite::DecodeToFit(const std::string& bytes, Int2 box, const std::stop_token& stop,
                           const PictureCodec::Limits& limits, PictureCodec::Decoding* decoding) {
  const Int2 declared = SizeInHeader(bytes);
  if (decoding) *decoding = {.declared = declared};
  if (!limits.Allow(declared) || std::min(box.x, box.y) < 1 || stop.stop_requested()) return {};
  const Vec2 whole(declared), scale = Vec2(box) / whole;
  const Int2 fit = glm::clamp(Int2(glm::round(whole * std::min({scale.x, scale.y, 1.0f}))), Int2(1), declared);
  const PictureCodec::Pixels pixels = PictureCodec::Decode(bytes, fit, limits, stop, decoding);
  if (pixels.rgba.empty() || stop.stop_requested()) return {};
  return ShrunkPremultiplied(pixels, glm::min(fit, Int2(pixels.width, pixels.height)), stop);
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::string bytes) {
  const Int2 size = SizeInHeader(bytes);
  if (!kAnyTaken.Allow(size) || PictureCodec::Decode(bytes, Int2(1), kAnyTaken).rgba.empty()) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->size_ = size;
  sprite->bytes_ = std::move(bytes);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, bool opaque) {
  auto sprite = std::make_shared<Sprite>();
  sprite->size_ = glm::max(texture->Size(), 1);
  sprite->texture_ = std::move(texture);
  sprite->opaque_ = opaque;
  return sprite;
}

// A file found unusable is read again at each later raster, like any other, and taken up once it is whole again.
// Each is said once: a file may be caught half-written more than once, and a picture is asked for at many sizes.
std::optional<std::string> Sprite::Bytes() const {
  if (path_.empty()) return bytes_;
  std::string problem = "it is no longer a whole picture of the same proportions";
  try {
    std::string bytes = Assets::ReadBytes(path_);
    if (Fingerprint(bytes) == fingerprint_ || Adopt(bytes)) {
      if (std::exchange(fileChanged_, false) && !std::exchange(saidReadable_, true)) {
        Log::Info("a picture can be read again, and is drawn from its file: {}", path_);
      }
      return bytes;
    }
  } catch (const ContentError& failure) {
    problem = failure.what();
  }
  fileChanged_ = true;
  if (!std::exchange(saidChanged_, true)) {
    Log::Warning("a picture cannot be read again, and what was drawn of it is kept: {}: {}", path_, problem);
  }
  return std::nullopt;
}

// Content replaced while the game runs (an upgrade) is drawn from then on, if it is a whole picture that fits where
// the old one was laid out.
bool Sprite::Adopt(const std::string& bytes) const {
  if (!EndsWhole(bytes)) return false;
  if (IsVector()) {
    const auto frame = FrameOf(bytes);
    if (!frame || !SameProportions(frame->viewBox.Size(), size_) || Decode(bytes, "SVG").pixels.empty()) return false;
    viewBox_ = frame->viewBox;
    tagEnd_ = frame->tagEnd;
  } else if (!SameProportions(Vec2(SizeInHeader(bytes)), size_) || Decode(bytes).pixels.empty()) {
    return false;
  }
  fingerprint_ = Fingerprint(bytes);
  return true;
}

Bitmap Sprite::Rasterise(Int2 box) const {
  if (path_.empty() && bytes_.empty()) return {};
  const Vec2 scale = Vec2(box) / size_;
  const Int2 size = glm::clamp(Int2(glm::round(size_ * std::min(scale.x, scale.y))), 1, kLongestSide);
  if (IsVector()) return RasterisePart({Vec2(0), Vec2(1)}, size);
  const auto bytes = Bytes();
  if (!bytes) return Bitmap(size.x, size.y);
  ++decodes_;
  // One from outside through its own decoder, one of the content through the content's.
  Bitmap whole;
  if (!path_.empty()) {
    whole = Decode(*bytes);
  } else if (const PictureCodec::Pixels pixels = PictureCodec::Decode(*bytes, size, kAnyTaken); !pixels.rgba.empty()) {
    whole = ShrunkPremultiplied(pixels, size);
  }
  if (whole.pixels.empty()) return Bitmap(size.x, size.y);
  return size == Int2(whole.width, whole.height) ? whole : Resample(whole, size);
}

Bitmap Sprite::RasterisePart(const Rect& part, Int2 pixels) const {
  Bitmap whole;
  RasteriseInBands(part, pixels, pixels.y, [&](int, Bitmap band) { whole = std::move(band); });
  return whole;
}

// The file is read and decoded once, however many bands are asked for: the decoder has no way to keep a document and
// draw a part of it later, and decoding it again for each band costs far more than the one raster.
void Sprite::RasteriseInBands(const Rect& part, Int2 pixels, int rows,
                              const std::function<void(int top, Bitmap band)>& take) const {
  Surface surface(nullptr, SDL_FreeSurface);
  if (auto bytes = Bytes()) {
    const Vec2 corner = viewBox_.min + part.min * viewBox_.Size(), extent = part.Size() * viewBox_.Size();
    // These attributes follow the file's own, and so override them.
    std::string framed = std::move(*bytes);
    framed.insert(tagEnd_, fmt::format(R"( width="{}" height="{}" viewBox="{} {} {} {}" preserveAspectRatio="none")",
                                       pixels.x, pixels.y, corner.x, corner.y, extent.x, extent.y));
    ++decodes_;
    surface = DecodeSurface(framed, "SVG");
    if (surface && (surface->w != pixels.x || surface->h != pixels.y)) surface.reset();
  }
  for (int top = 0; top < pixels.y; top += rows) {
    const int height = std::min(rows, pixels.y - top);
    take(top, surface ? Premultiplied(*surface, top, height) : Bitmap(pixels.x, height));
  }
}

}  // namespace Engine
