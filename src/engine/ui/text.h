// A label. It wraps, shrinks to fit its rectangle and, when even that fails, ends in an ellipsis. Any bytes are safe.
// Markup: <color=#rrggbbaa>..</color>, <size=40>..</size> or <size=80%>, <br>, <sprite=0>. Other tags show as written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace Engine {

struct TextLayout;

class Text : public Graphic {
 public:
  std::string text;
  bool rich = true;  // false for a label that shows text from outside
  float size = 48;
  float minSize = 0;  // the least it shrinks to; half of `size` when 0
  Spot align;
  bool wrap = true;
  float lineSpacing = 1.2f;
  float weight = 1;  // 0 is the font as it is; 2 is very heavy
  float outline = 0;
  float shadow = 0;                              // how far it drops
  Color outlineColor = Color::Black();           // also of the shadow
  std::vector<std::shared_ptr<Sprite>> sprites;  // for <sprite=N>

  static std::string Escape(std::string_view outside);  // makes text safe to put within markup
  std::string Shown() const;                            // the text without its markup
  bool IsCutShort();                                    // it does not fit even at its least size

  void Paint(Painter& painter, const Rect& rect) override;
  void AddPictures(std::unordered_set<const Sprite*>& pictures) const override {
    for (const auto& sprite : sprites) pictures.insert(sprite.get());
  }
  Vec2 PreferredSize(float width) override;
  void Describe(Fields& f) override;

 private:
  const TextLayout& LaidOut(std::shared_ptr<TextLayout>& cache, Vec2 box);

  std::shared_ptr<TextLayout> drawn_, measured_, natural_;
};

}  // namespace Engine
