// A picture for widgets. A file is turned into pixels only when it is drawn, at the size it is drawn; one from the
// content is read again then, rather than held in memory for the rare new size. Content replaced while the game runs
// is drawn when it is a whole picture of the same proportions; while a file is gone, cut short or another shape, its
// pictures are blank, and whoever keeps earlier drawings of it should show those instead, and ask for a new one only
// now and then: a file caught half-written is taken up once it is whole.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "engine/assets/assets.h"
#include "engine/render/texture.h"
#include "engine/ui/picture_codec.h"

namespace Engine {

class Sprite : public Asset {
 public:
  static std::shared_ptr<Sprite> LoadFile(const std::string& path);  // SVG, PNG or JPEG: use Assets::Load<Sprite>
  static std::shared_ptr<Sprite> FromBytes(std::string bytes);  // PNG or JPEG from outside; null when it is neither
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, bool opaque = false);
  // The width and height that a PNG or JPEG file declares to its decoder, read without decoding a row; zero when it
  // declares none.
  static Int2 DeclaredSize(std::string_view bytes);
  // A PNG or JPEG file from outside decoded, and shrunk to fit the box with its own proportions (never enlarged).
  // Empty when it cannot be decoded, is beyond the limits, or once `stop` is set. Any thread may call it. Beside the
  // result it holds only the decoder's pixels: those of a JPEG at the smallest of its scales that still covers the box.
  static Bitmap DecodeToFit(const std::string& bytes, Int2 box, const std::stop_token& stop = {},
                            const PictureCodec::Limits& limits = {}, PictureCodec::Decoding* decoding = nullptr);

  Vec2 Size() const { return size_; }
  // As large as fits the box, with its own proportions. Empty for a sprite that was made from a texture.
  Bitmap Rasterise(Int2 box) const;
  bool IsVector() const { return tagEnd_ > 0; }
  Bitmap RasterisePart(const Rect& part, Int2 pixels) const;  // of a vector picture, in fractions from its top left
  // The same raster, handed on a band of that many rows at a time, top first: beside the decoder's pixels of the whole
  // raster, which go once the last band is handed on, memory holds one band.
  void RasteriseInBands(const Rect& part, Int2 pixels, int rows,
                        const std::function<void(int top, Bitmap band)>& take) const;
  int Decodes() const { return decodes_; }           // how often its file has been decoded into pixels
  bool FileChanged() const { return fileChanged_; }  // found unusable when last read

  // Whether a whole raster of it hides what lies behind, once one has been made. It is the same at any size.
  std::optional<bool> KnownOpaque() const { return knownOpaque_; }
  void NoteOpaque(bool opaque) const { knownOpaque_ = opaque; }

  const std::shared_ptr<Texture>& LiveTexture() const { return texture_; }
  bool LiveTextureIsOpaque() const { return opaque_; }

 private:
  std::optional<std::string> Bytes() const;  // none when the file can no longer be used
  bool Adopt(const std::string& bytes) const;

  Vec2 size_{1, 1};
  std::string path_;                // of a content file
  mutable size_t fingerprint_ = 0;  // of its bytes as last read
  mutable bool fileChanged_ = false;
  mutable bool saidChanged_ = false, saidReadable_ = false;
  std::string bytes_;          // of a picture from outside
  mutable Rect viewBox_;       // these two follow the file, when it is replaced
  mutable size_t tagEnd_ = 0;  // of an SVG file: where its opening tag ends
  mutable std::optional<bool> knownOpaque_;
  mutable int decodes_ = 0;
  std::shared_ptr<Texture> texture_;
  bool opaque_ = false;
};

}  // namespace Engine
