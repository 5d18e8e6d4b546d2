/*
 * Draws single characters at any size from a signed distance field, made once for each glyph at 96
 * pixels to the em. Find picks the face and stores the metrics, and MakeField fills the field when
 * Rasterise first needs it. Rasterise then samples the field, so weight, outline and shadow are
 * only shifts of a distance and need no new rendering by SDL_ttf. Metrics and fields are in pixels
 * of the 96-pixel face with y upwards, while advances and kerning are in ems.
 */
#include "engine/ui/font.h"

#include <SDL_ttf.h>

#include <stdexcept>

#include "engine/core/utf8.h"

namespace Engine {
namespace {

constexpr const char* kMainFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kEm = 96;       // pixels of a field
constexpr int kRim = 24;      // around the ink: the widest outline
constexpr float kSteps = 64;  // of a stored distance, to a pixel
constexpr float kFar = 1e9f;

// Felzenszwalb and Huttenlocher's squared distance transform, along one row or column.
void TransformLine(float* line, int stride, int count, std::vector<float>& scratch, std::vector<int>& sites) {
  // The values are copied because the results overwrite the line. Each site stands for a parabola,
  // and start[k] is the position from which that of site[k] is the lowest.
  float *value = scratch.data(), *start = value + count;
  for (int i = 0; i < count; ++i) value[i] = line[i * stride];
  int* site = sites.data();
  int last = 0;
  site[0] = 0;
  // This lies below any crossing that the values can give, so the loop that drops sites stops at
  // the first and last never falls below 0.
  start[0] = -kFar * kFar;
  for (int i = 1; i < count; ++i) {
    // Where the parabola of i meets that of the last site: two zeros at 0 and 4 meet at 16 / 8 =
    // 2, so positions up to 2 belong to the first and later ones to the second.
    const auto crossing = [&] {
      const int j = site[last];
      return (value[i] - value[j] + static_cast<float>(i * i - j * j)) / static_cast<float>(2 * (i - j));
    };
    while (crossing() <= start[last]) --last;
    start[last + 1] = crossing();
    site[++last] = i;
  }
  for (int i = 0, k = 0; i < count; ++i) {
    while (k < last && start[k + 1] < static_cast<float>(i)) ++k;
    line[i * stride] = value[site[k]] + static_cast<float>((i - site[k]) * (i - site[k]));
  }
}

void Transform(std::vector<float>& grid, Int2 size) {
  const auto longest = static_cast<size_t>(std::max(size.x, size.y));
  std::vector<float> scratch(2 * longest + 1);
  std::vector<int> sites(longest);
  for (int x = 0; x < size.x; ++x) TransformLine(grid.data() + x, size.x, size.y, scratch, sites);
  // The rows start from the squared distances that the columns left, so the squares add up: ink 3
  // down and 4 across gives 9 + 16 = 25.
  for (int y = 0; y < size.y; ++y) TransformLine(grid.data() + y * size.x, 1, size.x, scratch, sites);
}

int WidthOf(TTF_Font* face, std::u32string_view text) {
  int width = 0;
  TTF_SizeUTF8(face, Utf8::Encode(text).c_str(), &width, nullptr);
  return width;
}

}  // namespace

Font::Font() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("Text cannot be drawn: ") + TTF_GetError());
  main_ = TTF_OpenFont(kMainFile, kEm);
  fallback_ = TTF_OpenFont(kFallbackFile, kEm);
  // With only the fallback face present, it takes the main role and fallback_ becomes null, so
  // main_ is set in every finished Font.
  if (!main_) main_ = std::exchange(fallback_, nullptr);
  if (!main_) {
    // The destructor does not run when the constructor throws, so TTF_Init is undone here.
    TTF_Quit();
    throw std::runtime_error("No font was found. Install fonts-quicksand and fonts-dejavu-core.");
  }
  for (TTF_Font* face : {main_, fallback_}) {
    // Hinting would fit the outlines to the 96-pixel grid, which is wrong once they are scaled to
    // other sizes.
    if (face) TTF_SetFontHinting(face, TTF_HINTING_NONE);
  }
}

Font::~Font() {
  TTF_CloseFont(main_);
  TTF_CloseFont(fallback_);
  // The faces have to be closed while the library is still running, so this comes last.
  TTF_Quit();
}

Font::Glyph& Font::Find(char32_t character) {
  if (const auto found = glyphs_.find(character); found != glyphs_.end()) return found->second;
  Glyph glyph{main_, character};
  if (!TTF_GlyphIsProvided32(main_, character) && fallback_) {
    // A character that neither face has shares the glyph of U+FFFD. That character is exempt from
    // the test, which keeps the call from recursing again.
    if (character != U'\uFFFD' && !TTF_GlyphIsProvided32(fallback_, character)) return Find(U'\uFFFD');
    glyph.face = fallback_;
  }
  int left = 0, right = 0, bottom = 0, top = 0, advance = 0;
  TTF_GlyphMetrics32(glyph.face, character, &left, &right, &bottom, &top, &advance);
  glyph.advance = static_cast<float>(advance) / kEm;
  glyph.topLeft = {left - kRim, top + kRim};
  // The rim is added on both sides: ink of 50 by 70 gets a field of 98 by 118. Even a glyph
  // without ink has a field that is not empty, so it is made only once.
  glyph.size = Int2(right - left, top - bottom) + 2 * kRim;
  return glyphs_[character] = std::move(glyph);
}

// The font's kerning shows only in shaped text, so a pair is measured between two bars.
float Font::Kerning(char32_t left, char32_t right) {
  if (std::min(left, right) <= U' ' || std::max(left, right) > U'\u017F' || left == U'f') return 0;
  // The order of the pair is part of the key. The entry starts at 0 and stays so for pairs not
  // measured, so each pair is worked out at most once.
  const auto [entry, isNew] = kerning_.try_emplace(uint64_t{left} << 32 | right, 0.0f);
  if (isNew && Find(left).face == main_ && Find(right).face == main_) {
    // The bars and both letters cancel out, which leaves what the pair gains or loses by standing
    // together. At -6 pixels the result is 0.7 * -6 / 96, about -0.044 em; -1 and above count as
    // no kerning.
    const int pixels = WidthOf(main_, std::u32string{U'|', left, right, U'|'}) + WidthOf(main_, U"|||") -
                       WidthOf(main_, std::u32string{U'|', left, U'|', right, U'|'}) - WidthOf(main_, U"||");
    // Heavier strokes need some of the room back.
    if (pixels < -1) entry->second = 0.7f * static_cast<float>(pixels) / kEm;
  }
  return entry->second;
}

void Font::MakeField(Glyph& glyph) {
  const Int2 size = glyph.size;
  const auto count = static_cast<size_t>(size.x * size.y);
  // Squared distances to the ink and to the space around it. Before any ink is entered, every
  // pixel is far from ink and lies in the open.
  std::vector<float> outside(count, kFar), inside(count, 0);

  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> ink(
      TTF_RenderGlyph32_Blended(glyph.face, glyph.character, {255, 255, 255, 255}), SDL_FreeSurface);
  if (ink) {
    const int left = glyph.topLeft.x + kRim, top = glyph.topLeft.y - kRim, ascent = TTF_FontAscent(glyph.face);
    // Moves the surface's ink to just inside the rim. With left 5, top 70 and ascent 96, the ink
    // starts at column 5 and row 26, so the shift is (19, -2) and it lands at (24, 24).
    const Int2 shift = kRim - Int2(std::max(left, 0), std::max(ascent - top, 0));
    for (int y = std::max(-shift.y, 0); y < std::min(ink->h, size.y - shift.y); ++y) {
      const auto* row = static_cast<const uint32_t*>(ink->pixels) + y * ink->pitch / 4;
      for (int x = std::max(-shift.x, 0); x < std::min(ink->w, size.x - shift.x); ++x) {
        const uint32_t alpha = row[x] >> 24;
        if (alpha == 0) continue;
        // Coverage tells how far the edge is from the pixel's centre: alpha 64 gives about 0.25
        // outside, alpha 191 about 0.25 inside. This keeps the edge finer than whole pixels.
        const float distance = 0.5f - static_cast<float>(alpha) / 255;
        const auto at = static_cast<size_t>((y + shift.y) * size.x + x + shift.x);
        outside[at] = distance > 0 ? distance * distance : 0;
        inside[at] = alpha == 255 ? kFar : distance < 0 ? distance * distance : 0;
      }
    }
  }
  Transform(outside, size);
  Transform(inside, size);
  glyph.field.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // Positive outside the ink, negative within. The cap matters for a glyph without ink, whose
    // distances stay huge: 400 * 64 = 25600 still fits in 16 bits.
    glyph.field[i] = static_cast<int16_t>(std::min(std::sqrt(outside[i]) - std::sqrt(inside[i]), 400.0f) * kSteps);
  }
}

Bitmap Font::Rasterise(char32_t character, const Style& style, Vec2& offset) {
  Glyph& glyph = Find(character);
  if (glyph.field.empty()) MakeField(glyph);

  const float scale = style.pixels / kEm;
  const float weight = glyph.face == main_ ? style.weight * style.pixels : 0;
  // The strokes may grow to 2 field pixels short of the rim, beyond which no distances are stored.
  // At 48 pixels the scale is 0.5 and the limit 11 pixels.
  const float spread = std::min(weight + style.outline, (kRim - 2) * scale);
  const Vec2 fieldTopLeft = Vec2(glyph.topLeft) * scale + Vec2(style.penFraction, 0);
  // The part of the rim that stays blank is trimmed, less a pixel for the soft edge: at 48 pixels
  // with a spread of 3, 12 - 3 - 1 = 8 from each side.
  const float unused = kRim * scale - spread - 1;
  const Vec2 low =
      glm::floor(fieldTopLeft + Vec2(unused, unused - static_cast<float>(glyph.size.y) * scale - style.shadow));
  const Vec2 high = glm::ceil(fieldTopLeft + Vec2(static_cast<float>(glyph.size.x) * scale - unused, -unused));
  // The bitmap's lower left corner relative to the pen, in whole pixels; the pen's fraction is
  // already drawn into the bitmap.
  offset = low;

  // Blends the four nearest field pixels and gives the distance in output pixels. Field values
  // belong to pixel centres, hence the 0.5, and a point without four neighbours counts as far from
  // ink.
  const auto distanceAt = [&](float x, float y) {
    const float u = (x - fieldTopLeft.x) / scale - 0.5f, v = (fieldTopLeft.y - y) / scale - 0.5f;
    const int column = static_cast<int>(u), row = static_cast<int>(v);
    if (u < 0 || v < 0 || column >= glyph.size.x - 1 || row >= glyph.size.y - 1) return kFar;
    const int16_t *upper = &glyph.field[static_cast<size_t>(row * glyph.size.x + column)],
                  *lower = upper + glyph.size.x;
    const float across = u - static_cast<float>(column), down = v - static_cast<float>(row);
    return Lerp(Lerp(upper[0], upper[1], across), Lerp(lower[0], lower[1], across), down) / kSteps * scale;
  };

  Bitmap bitmap(static_cast<int>(high.x - low.x), static_cast<int>(high.y - low.y));
  uint8_t* to = bitmap.pixels.data();
  for (int row = 0; row < bitmap.height; ++row) {
    for (int column = 0; column < bitmap.width; ++column, to += 4) {
      // Rows run downwards while y runs upwards, so the first row lies just below high.y.
      const float x = low.x + static_cast<float>(column) + 0.5f, y = high.y - static_cast<float>(row) - 0.5f;
      float distance = distanceAt(x, y);
      // Looking up by half and by all of the shadow's length finds ink above this pixel, which
      // draws the shape out downwards.
      if (style.shadow > 0)
        distance = std::min({distance, distanceAt(x, y + style.shadow / 2), distanceAt(x, y + style.shadow)});
      // The edge lies where the distance equals the spread, with a coverage of 128, and fades from
      // 255 to 0 over one pixel. All four channels get the same value.
      std::fill_n(to, 4, static_cast<uint8_t>(Clamp01(0.5f + spread - distance) * 255 + 0.5f));
    }
  }
  return bitmap;
}

}  // namespace Engine
