// The interface's one typeface: Quicksand Bold, and DejaVu Sans Bold for what that lacks. Each glyph is kept as a
// distance field, from which any size, weight and outline is drawn. Measures are in ems, so layout is the same at
// every window size.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

struct _TTF_Font;

namespace Engine {

class Font {
 public:
  static constexpr float kCapHeight = 0.7f;

  Font();  // throws when the fonts are not installed
  ~Font();

  float Advance(char32_t character) { return Find(character).advance; }
  float Kerning(char32_t left, char32_t right);

  struct Style {
    float pixels;       // to an em
    float weight;       // ems added to each side of a stroke
    float outline;      // pixels
    float shadow;       // pixels
    float penFraction;  // of a pixel
  };
  Bitmap Rasterise(char32_t character, const Style& style, Vec2& offset);  // from the pen to the bottom left corner

 private:
  struct Glyph {
    _TTF_Font* face;
    char32_t character;
    float advance;
    Int2 topLeft, size;          // of the field, in its pixels from the pen
    std::vector<int16_t> field;  // distance outside the ink; made when first drawn
  };

  Glyph& Find(char32_t character);
  static void MakeField(Glyph& glyph);

  _TTF_Font *main_ = nullptr, *fallback_ = nullptr;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> kerning_;
};

}  // namespace Engine
