#include "engine/ui/picture_codec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "engine/render/graphics.h"
#include "engine/ui/sprite.h"
#include "forge/forged_pictures.h"
#include "support/log_lines.h"

namespace Engine {
namespace {

using namespace Testing;

constexpr PictureCodec::Limits kPopup{.maxSide = 4096, .maxPixels = int64_t{4096} * 3072};

// Standard error as written while it lives, into a file of its own.
class StandardError {
 public:
  StandardError() : file_(std::tmpfile()), saved_(dup(2)) {
    std::fflush(stderr);
    dup2(fileno(file_), 2);
  }
  ~StandardError() {
    Restore();
    std::fclose(file_);
  }
  std::string Written() {
    Restore();
    std::string text(static_cast<size_t>(std::ftell(file_)), '\0');
    std::rewind(file_);
    text.resize(std::fread(text.data(), 1, text.size(), file_));
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_;
};

// A JPEG's frame header may follow a fill byte or a marker without parameters, and its size must be read where the
// decoder reads it, not in a comment that a reader of segments lands in. It is refused at that header: no row is
// decoded, and nothing is allotted for them.
TEST(PicturesFromOutside, AreJudgedAtTheSizeThatTheirDecoderReads) {
  for (const std::string_view before : {std::string_view("\xff"), std::string_view("\xff\xd0")}) {
    const std::string forged = JpegHidingItsSize({16384, 16384}, before);
    SCOPED_TRACE(testing::PrintToString(before));
    ASSERT_LT(forged.size(), 70'000u);
    EXPECT_EQ(Sprite::DeclaredSize(forged), Int2(16384, 16384));
    PictureCodec::Decoding decoding;
    EXPECT_TRUE(Sprite::DecodeToFit(forged, {788, 591}, {}, kPopup, &decoding).pixels.empty());
    EXPECT_EQ(decoding.declared, Int2(16384, 16384));
    EXPECT_EQ(decoding.rows, 0);
    EXPECT_EQ(decoding.pixelBytes, 0u);
    EXPECT_TRUE(PictureCodec::Decode(forged, {788, 591}, kPopup, {}, &decoding).rgba.empty()) << "also by the decoder";
    EXPECT_EQ(decoding.pixelBytes, 0u);
  }
  const std::string png = PngDeclaring({16384, 16384});
  PictureCodec::Decoding decoding;
  EXPECT_EQ(Sprite::DeclaredSize(png), Int2(16384, 16384));
  EXPECT_TRUE(PictureCodec::Decode(png, {788, 591}, kPopup, {}, &decoding).rgba.empty());
  EXPECT_EQ(decoding.pixelBytes, 0u);
}

// A photo much larger than the box is decoded at the smallest of the decoder's scales that still covers it.
TEST(PicturesFromOutside, AJpegIsDecodedNearItsBox) {
  const std::string photo = Jpeg({4096, 3072}, 50);
  PictureCodec::Decoding decoding;
  const Bitmap fitted = Sprite::DecodeToFit(photo, {788, 591}, {}, kPopup, &decoding);
  EXPECT_EQ(Int2(fitted.width, fitted.height), Int2(788, 591));
  EXPECT_EQ(decoding.pixelBytes, size_t{1024} * 768 * 4);
  EXPECT_EQ(decoding.rows, 768);
  EXPECT_NEAR(fitted.pixels[0], 200, 4);
  EXPECT_EQ(fitted.pixels[3], 255);
}

// A progressive JPEG comes in a dozen scans or so, each a pass over the whole picture for as few as 27 bytes of the
// file: one of more than a hundred is refused as the decoder comes to them, however small it is.
TEST(PicturesFromOutside, AJpegOfMoreScansThanAnEncoderWritesIsRefused) {
  LogWatch log;
  const struct {
    int scans;
    bool decoded;
  } cases[] = {{kJpegScans, true}, {100, true}, {101, false}, {5000, false}};
  for (const auto& [scans, decoded] : cases) {
    SCOPED_TRACE(scans);
    const std::string jpeg = JpegOfScans({64, 64}, scans);
    EXPECT_EQ(Sprite::DecodeToFit(jpeg, {788, 591}, {}, kPopup).pixels.empty(), !decoded);
  }
  EXPECT_EQ(log.Count("it holds more than 100 scans"), 2);
}

// Every pass of an interlaced PNG lands where it belongs, however few rows and columns the picture has.
TEST(PicturesFromOutside, AnInterlacedPngIsDecodedWhole) {
  for (const Int2& size : {Int2(1, 1), Int2(3, 5), Int2(37, 20), Int2(9, 1)}) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size.x) * size.y * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : i * 7);
    const PictureCodec::Pixels pixels = PictureCodec::Decode(InterlacedPng(size.x, size.y, rgba), size, kPopup);
    EXPECT_EQ(Int2(pixels.width, pixels.height), size);
    EXPECT_EQ(pixels.rgba, rgba) << size.x << " x " << size.y;
  }
}

// Whatever follows a PNG's last row, however long, is not read: the work is bounded by the pixels.
TEST(PicturesFromOutside, APngIsReadNoFurtherThanItsLastRow) {
  const std::string png = PngWithTrailingData({64, 64}, 8 << 20);
  PictureCodec::Decoding decoding;
  const Bitmap fitted = Sprite::DecodeToFit(png, {788, 591}, {}, kPopup, &decoding);
  ASSERT_EQ(Int2(fitted.width, fitted.height), Int2(64, 64));
  EXPECT_EQ(fitted.pixels[(10 * 64 + 3) * 4], 10) << "the grey of its row";
  EXPECT_GT(png.size(), size_t{8} << 20);
  EXPECT_LT(decoding.bytesRead, 200'000u);
}

// What a picture holds, and what its decoder says of it, reaches the log as one quoted line at most, and nothing but
// the log writes to standard error.
TEST(PicturesFromOutside, SayAtMostOneQuotedLineEach) {
  LogWatch log;
  const std::string name = "x\nerror: FORGED LINE written by a picture\x1b[31m";
  std::string crc = Graphics::EncodePng(Bitmap(64, 64));
  crc[crc.find("IDAT") + 8] ^= 1;  // a damaged checksum of the pixels
  const std::string pictures[] = {PngNaming(name), PngWithTrailingData({8, 8}, 100'000), crc,
                                  Graphics::EncodePng(Bitmap(64, 64)).substr(0, 80), Jpeg({64, 64}).substr(0, 400),
                                  JpegHidingItsSize({64, 64}, "\xff\xd0")};
  StandardError standardError;
  for (const std::string& picture : pictures) {
    const int before = log.Count("");
    Sprite::DecodeToFit(picture, {788, 591}, {}, kPopup);
    EXPECT_LE(log.Count("") - before, 1);
  }
  // The log itself writes its lines there too, and nothing else may.
  const std::string written = standardError.Written();
  EXPECT_EQ(std::ranges::count(written, '\n'), log.Count("")) << written;
  EXPECT_EQ(written.find('\x1b'), std::string::npos);
  EXPECT_EQ(written.find("libpng"), std::string::npos);
  EXPECT_GE(log.Count("the decoder says"), 3);
  ExpectEveryLineSound(log, "error: FORGED");
}

}  // namespace
}  // namespace Engine
