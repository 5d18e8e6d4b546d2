/*
 * Turns a text with optional tags into placed letters and paints them. MarkupReader makes one
 * Letter for each character or sprite, and TextLayout measures these, breaks them into lines,
 * shrinks them to the box or cuts them short, and places the pens. Text reaches its layouts
 * through LaidOut, which builds a new one only when the text or its terms differ from the cached
 * one. Line widths and letter sizes stay at full size, while pens and extent are already scaled,
 * so Paint multiplies only the former by the layout's scale.
 */
#include "engine/ui/text.h"

#include <charconv>

#include "engine/core/app_local.h"
#include "engine/core/utf8.h"
#include "engine/ui/font.h"
#include "engine/ui/painter.h"

namespace Engine {
namespace {

constexpr float kWeightUnit = 0.014f;                      // ems on each side of a stroke
constexpr float kSpriteSize = 1.15f;                       // ems
constexpr float kLargestSize = 1000, kLargestGlyph = 320;  // units; pixels
constexpr float kSlack = 0.1f;                             // units: a box that was fitted to a text holds it
// Small letters are drawn at thirds of a pixel, which keeps their spacing even with at most three
// stamps for each.
constexpr int kPenFractions = 3;

struct Letter {
  char32_t character;
  float size;
  std::optional<Color> color;
  int sprite = -1;
  float advance = 0, kerning = 0;  // at full size; the kerning is towards the letter before
  Vec2 pen;                        // from the line's left end and the text's top
};

// Covers the letters from first up to, but not including, end. The size is that of its largest
// letter.
struct Line {
  size_t first, end;
  float width, size;
};

// The whole text must be a number. from_chars also accepts infinity and NaN, which no later clamp
// could make sensible, so they are refused here.
std::optional<float> NumberIn(std::string_view text) {
  float number = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !std::isfinite(number)) return {};
  return number;
}

// Open tags are kept as stacks of sizes and colours. The bottom entry of each is the text's own
// and is not popped, so a stray closing tag does no harm and back() is valid.
class MarkupReader {
 public:
  explicit MarkupReader(float size) : sizes_{std::clamp(size, 1.0f, kLargestSize)} {}

  std::vector<Letter> Read(std::string_view text, bool rich) && {
    constexpr size_t kLongestTag = 24;
    const std::u32string characters = Utf8::Decode(text);
    for (std::u32string_view rest = characters; !rest.empty(); rest.remove_prefix(1)) {
      // A tag has at most 24 characters with both brackets. A bracket that opens no known tag is
      // shown as an ordinary character.
      const size_t end = rich && rest[0] == U'<' ? rest.substr(0, kLongestTag).find(U'>') : rest.npos;
      if (end != rest.npos && Tag(Utf8::Encode(rest.substr(1, end - 1)))) {
        // Leaves the closing bracket, which the loop's own step then removes.
        rest.remove_prefix(end);
      } else if (rest[0] == U'\t') {
        Add(U' ');
      } else if (rest[0] == U'\n' || (rest[0] >= U' ' && (rest[0] < 0x7f || rest[0] >= 0xa0))) {
        // Other control characters, carriage returns among them, are dropped.
        Add(rest[0]);
      }
    }
    return std::move(letters_);
  }

 private:
  Letter& Add(char32_t character) { return letters_.emplace_back(Letter{character, sizes_.back(), colors_.back()}); }

  // False means that nothing was changed, and Read then shows the tag as it was written.
  bool Tag(std::string_view tag) {
    const size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    std::string_view value = equals == tag.npos ? "" : tag.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);

    if (tag == "br" || tag == "lt") {
      Add(tag == "br" ? U'\n' : U'<');
    } else if (tag == "/color") {
      if (colors_.size() > 1) colors_.pop_back();
    } else if (tag == "/size") {
      if (sizes_.size() > 1) sizes_.pop_back();
    } else if (const auto color = name == "color" ? Color::Parse(value) : std::nullopt) {
      colors_.push_back(color);
    } else {
      const bool percent = value.ends_with('%');
      const auto number = NumberIn(value.substr(0, value.size() - percent));
      if (!number || (name != "size" && name != "sprite")) return false;
      // A percentage is of the text's own size, not of the enclosing tag's: in a text of 40, 50%
      // gives 20 even within a size of 80.
      if (name == "size")
        sizes_.push_back(std::clamp(percent ? sizes_[0] * *number / 100 : *number, 1.0f, kLargestSize));
      // Clamped before the cast, as converting a float beyond the range of int is undefined.
      if (name == "sprite") Add(U'\uFFFC').sprite = static_cast<int>(std::clamp(*number, 0.0f, 1e6f));
    }
    return true;
  }

  std::vector<Letter> letters_;
  std::vector<float> sizes_;
  std::vector<std::optional<Color>> colors_{std::nullopt};
};

}  // namespace

struct TextLayout {
  // What it was made from. An axis of the box that is 0 has no limit.
  struct Terms {
    Vec2 box;
    float size, minSize, lineSpacing, weight, outline;
    bool rich, wrap;
    bool operator==(const Terms&) const = default;
  } terms;
  std::string text;

  std::vector<Letter> letters;
  std::vector<Line> lines;
  float scale = 1;
  Vec2 extent;
  bool cutShort = false;

  TextLayout(const Terms& layoutTerms, const std::string& source) : terms(layoutTerms), text(source) {
    letters = MarkupReader(terms.size).Read(text, terms.rich);
    for (size_t i = 0; i < letters.size(); ++i) {
      Measure(letters[i]);
      if (i > 0)
        letters[i].kerning = AppLocal<Font>().Kerning(letters[i - 1].character, letters[i].character) * letters[i].size;
    }
    ShrinkToFit();
    PlacePens();
  }

 private:
  void Measure(Letter& letter) const {
    if (letter.character == U'\n') return;
    const float ems = letter.sprite >= 0 ? kSpriteSize : AppLocal<Font>().Advance(letter.character);
    // At size 40, an advance of 0.5 ems with weight 2 and outline 4 gives (0.5 + 0.028) * 40 + 1 =
    // 22.12.
    letter.advance = (ems + terms.weight * kWeightUnit) * letter.size + terms.outline * 0.25f;
  }

  // Letters are not measured again at another scale; the room grows instead. A box 200 wide at
  // scale 0.5 has room for about 400 units of full-size letters.
  float Room() const { return terms.box.x > 0 ? (terms.box.x + kSlack) / scale : 1e30f; }
  // The space above the first line and below the last may be given up.
  bool TooTall(float height, float lastSize) const {
    // Two lines of size 40 at spacing 1.2 are 96 high, but a box of 88 holds them.
    return terms.box.y > 0 && (height - (terms.lineSpacing - 1) * lastSize) * scale > terms.box.y + kSlack;
  }

  // Says whether everything fits, with no word broken.
  bool BreakLines() {
    lines.clear();
    extent = {};
    bool whole = true;
    for (size_t first = 0; first < letters.size();) {
      // The copy keeps width and size as they were at the last gap, so going back to it restores
      // all three. Its end stays at first until there is a gap to go back to.
      Line line{first, first, 0, letters[first].size}, atLastGap = line;
      for (; line.end < letters.size() && letters[line.end].character != U'\n'; ++line.end) {
        const Letter& letter = letters[line.end];
        const bool started = line.end > first, afterSpace = started && letters[line.end - 1].character == U' ';
        const bool afterDash = started && letters[line.end - 1].character == U'-';
        // A gap lies before the first space of a run, which leaves the spaces out of the width, or
        // after a dash, which stays on its line.
        if (letter.character == U' ' ? !afterSpace : afterDash) atLastGap = line;
        const float width = line.width + letter.advance + (started ? letter.kerning : 0);
        // The first letter is taken even when it is too wide, or the outer loop would not advance.
        if (terms.wrap && started && letter.character != U' ' && width > Room()) {
          if (atLastGap.end > first) {
            line = atLastGap;
          } else {
            whole = false;
          }
          break;
        }
        line.width = width;
        line.size = std::max(line.size, letter.size);
      }
      if (terms.wrap && line.width > Room() && atLastGap.end > first) line = atLastGap;  // trailing spaces
      lines.push_back(line);
      extent = {std::max(extent.x, line.width), extent.y + line.size * terms.lineSpacing};

      // Spaces at a break are swallowed, and then one newline, so a line that wraps just before a
      // newline leaves no empty line behind. Spaces that follow the newline are kept.
      first = line.end;
      while (first < letters.size() && letters[first].character == U' ') ++first;
      if (first < letters.size() && letters[first].character == U'\n') ++first;
    }
    return whole && extent.x <= Room() && (lines.empty() || !TooTall(extent.y, lines.back().size));
  }

  void ShrinkToFit() {
    if (BreakLines()) return;
    // The smallest scale comes from minSize, or is a half without one: size 40 with minSize 20 may
    // shrink to 0.5. Five halvings then narrow the gap between a scale that fits and one that does
    // not.
    float fits = terms.minSize > 0 ? std::min(terms.minSize / terms.size, 1.0f) : 0.5f, tooLarge = 1;
    scale = fits;
    if (!BreakLines()) return CutShort();
    for (int i = 0; i < 5; ++i) {
      scale = (fits + tooLarge) / 2;
      (BreakLines() ? fits : tooLarge) = scale;
    }
    // The last scale tried may have been too large, so the lines are broken once more at the one
    // that fits.
    scale = fits;
    BreakLines();
  }

  // Works on the lines of the smallest scale. Lines go from the bottom until the height fits, but
  // one is kept. A word broken in the middle does not by itself count as cut short.
  void CutShort() {
    const size_t lineCount = lines.size();
    while (lines.size() > 1 && TooTall(extent.y, lines.back().size)) {
      extent.y -= lines.back().size * terms.lineSpacing;
      lines.pop_back();
    }
    for (Line& line : lines) {
      const bool moreFollows = &line == &lines.back() && lines.size() < lineCount;
      if ((line.width <= Room() && !moreFollows) || line.end == line.first) continue;
      cutShort = true;
      Letter ellipsis{U'\u2026', letters[line.end - 1].size, letters[line.end - 1].color};
      Measure(ellipsis);
      // At least one letter goes even if there is room, because the ellipsis takes its place in
      // letters. With five letters of 20, room for 100 and an ellipsis of 18, one is dropped and
      // the line becomes 98 wide.
      do {
        const Letter& dropped = letters[--line.end];
        line.width -= dropped.advance + dropped.kerning;
      } while (line.end > line.first && line.width + ellipsis.advance > Room());
      letters[line.end++] = ellipsis;
      line.width += ellipsis.advance;
    }
    cutShort |= lines.size() < lineCount;
  }

  void PlacePens() {
    float top = 0;
    for (const Line& line : lines) {
      const float height = line.size * terms.lineSpacing;
      // Puts the baseline where capitals stand in the middle of the line's height. Y runs upwards,
      // so pens lie below zero.
      Vec2 pen(0, top - (height + line.size * Font::kCapHeight) / 2);
      for (size_t i = line.first; i < line.end; ++i) {
        if (i > line.first) pen.x += letters[i].kerning;
        letters[i].pen = pen * scale;
        pen.x += letters[i].advance;
      }
      top -= height;
    }
    extent *= scale;
  }
};

const TextLayout& Text::LaidOut(std::shared_ptr<TextLayout>& cache, Vec2 box) {
  // Rounded, because a moving rectangle's size wavers in its last digits.
  const TextLayout::Terms terms{
      glm::round(box * 16.0f) / 16.0f, size, minSize, lineSpacing, weight, outline, rich, wrap};
  // The reference returned lasts until this cache is rebuilt. Rounding takes at most 1/32 of a
  // unit off the box, which kSlack covers.
  if (!cache || cache->terms != terms || cache->text != text) cache = std::make_shared<TextLayout>(terms, text);
  return *cache;
}

// For rich text only, since a plain one would show the tag. Going byte by byte is sound because
// UTF-8 never uses this byte within a longer character.
std::string Text::Escape(std::string_view outside) {
  std::string escaped;
  for (const char c : outside) escaped += c == '<' ? "<lt>" : std::string(1, c);
  return escaped;
}

std::string Text::Shown() const {
  std::u32string shown;
  for (const Letter& letter : MarkupReader(size).Read(text, rich)) {
    if (letter.sprite < 0) shown += letter.character;
  }
  return Utf8::Encode(shown);
}

bool Text::IsCutShort() { return LaidOut(drawn_, Locate(Object()).rect.Size()).cutShort; }

// Each kind of question has its own cache, so asking for the natural size does not throw away the
// layout for a given width, or the drawn one.
Vec2 Text::PreferredSize(float width) { return LaidOut(width > 0 ? measured_ : natural_, {width, 0}).extent; }

void Text::Paint(Painter& painter, const Rect& rect) {
  if (text.empty() || rect.Empty()) return;
  const TextLayout& layout = LaidOut(drawn_, rect.Size());
  const float top = rect.max.y - (rect.Size().y - layout.extent.y) * (1 - align.point.y);
  const Rect visible = painter.Visible();
  Font& font = AppLocal<Font>();

  const auto paintGlyph = [&](const Letter& letter, Vec2 origin, Color tint, bool backing) {
    const float em = letter.size * layout.scale, detail = std::min(painter.Detail(), kLargestGlyph / em);
    // Rounds to quarters and keeps the result within its bits of the key: 30.3 pixels become 121
    // quarters, or 30.25.
    const auto quarters = [](float value, float most) {
      return static_cast<uint64_t>(std::clamp(value * 4 + 0.5f, 0.0f, most));
    };
    // Zero in the front pass, so a letter's own stamp is the same whatever its outline or shadow.
    const float grown = backing ? layout.scale * detail : 0;
    const uint64_t pixels = std::max<uint64_t>(quarters(em * detail, 2047), 4), heaviness = quarters(weight * 2, 63);
    const uint64_t rim = quarters(outline * grown, 255), drop = quarters(shadow * grown, 255);
    // Rounds to the nearest third: a pen at 10.4 becomes 10.567, which gives whole pixel 10 and
    // fraction 1. From 40 pixels up the fraction is fixed, and one stamp serves every position.
    const float pen = letter.pen.x * detail + 0.5f / kPenFractions, wholePen = std::floor(pen);
    const auto fraction = static_cast<uint64_t>(em * detail < 40 ? (pen - wholePen) * kPenFractions : 1);

    const uint64_t key =
        uint64_t{letter.character} << 35 | pixels << 24 | heaviness << 18 | rim << 10 | drop << 2 | fraction;
    const Region& glyph = painter.Cache().Stamp(key, [&](Vec2& offset) {
      // Drawn from the rounded steps, not the exact values, since the stamp serves every letter
      // with the same key.
      const Vec4 steps = Vec4(pixels, heaviness, rim, drop) / 4.0f;
      const Font::Style style{steps.x, steps.y / 2 * kWeightUnit, steps.z, steps.w,
                              static_cast<float>(fraction) / kPenFractions};
      return font.Rasterise(letter.character, style, offset);
    });
    const Vec2 corner = origin + (glyph.offset + Vec2(wholePen, 0)) / detail;
    painter.DrawGlyph(glyph, {corner, corner + glyph.pixels / detail}, tint);
  };
  const auto paintSprite = [&](const Letter& letter, Vec2 origin, Color tint) {
    const auto index = static_cast<size_t>(letter.sprite);
    if (index >= sprites.size() || !sprites[index]) return;
    const float em = letter.size * layout.scale;
    // The longer side becomes kSpriteSize ems: at an em of 20, a picture of 64 by 32 is drawn 23
    // by 11.5.
    const Vec2 natural = sprites[index]->Size(),
               half = natural * (em * kSpriteSize / 2 / std::max(natural.x, natural.y));
    const Vec2 center = origin + Vec2(letter.pen.x + em * kSpriteSize / 2, em * Font::kCapHeight / 2);
    const Rect picture = painter.Snap(Rect{center - half, center + half});
    painter.Draw(painter.Cache().Picture(*sprites[index], picture.Size() * painter.Detail()), picture, tint);
  };

  // Every outline lies behind every letter.
  for (const bool backing : {true, false}) {
    if (backing && outline <= 0 && shadow <= 0) continue;
    for (const Line& line : layout.lines) {
      if (line.first == line.end) continue;
      const float left = rect.min.x + (rect.Size().x - line.width * layout.scale) * align.point.x;
      // Each line's origin is snapped to pixels, so that the whole and fractional pens of its
      // glyphs hold on the screen.
      const Vec2 origin = painter.Snap(Vec2(left, top + layout.letters[line.first].pen.y));
      if (origin.y - line.size > visible.max.y || origin.y + 1.5f * line.size < visible.min.y) continue;
      for (size_t i = line.first; i < line.end; ++i) {
        const Letter& letter = layout.letters[i];
        // A tag's colour still fades with the text: an alpha of 0.5 in each gives 0.25.
        const Color tint = letter.color ? letter.color->WithAlpha(letter.color->a * color.a) : color;
        if (tint.a <= 0 || letter.character == U' ') continue;
        if (letter.sprite < 0) {
          paintGlyph(letter, origin, backing ? outlineColor.WithAlpha(outlineColor.a * tint.a) : tint, backing);
        } else if (!backing) {
          paintSprite(letter, origin, Color::White().WithAlpha(tint.a));
        }
      }
    }
  }
}

void Text::Describe(Fields& f) {
  Graphic::Describe(f);
  f("text", text);
  f("rich", rich);
  f("size", size);
  f("minSize", minSize);
  f("align", align);
  f("wrap", wrap);
  f("lineSpacing", lineSpacing);
  f("weight", weight);
  f("outline", outline);
  f("shadow", shadow);
  f("outlineColor", outlineColor);
  f("sprites", sprites);
}

}  // namespace Engine
