/*
 * Turns the text lines of a panel into a flat list of asset paths with transforms. Line takes one
 * text apart in its constructor and then lays out its row of copies. PanelReader finds the asset
 * behind each name: a template goes straight into the list, while a piece is itself a list of
 * lines, read recursively with its placement as their origin. Limits on repeats, nesting and total
 * placements end the reading with an error that names the line or the panel.
 */
#include "data/track/panel_lines.h"

#include <charconv>
#include <map>
#include <sstream>

namespace Uvro {
namespace {

constexpr float kDefaultStep = 2;
constexpr float kMinStep = 0.1f;
// Widens a row given by numbers, so that rounding cannot drop its last copy, and shortens one that
// runs to "end", so that no copy lands on the end itself.
constexpr float kSlack = 0.001f;
constexpr int kMaxNesting = 8;
constexpr int kMaxRepeats = 1000;
// Of all the rows of a panel, its pieces' and theirs included. The busiest panel of the game places 116; past this,
// pieces placed within pieces are multiplying, which would soon hold the game for minutes and fill its memory.
constexpr int64_t kMaxPlacements = 10'000;
constexpr const char* kCommonFolder = "track/common";

// Cuts the text at the separator and gives what follows it.
std::optional<std::string_view> CutAt(std::string_view& text, std::string_view separator) {
  const size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(at + separator.size());
  text = text.substr(0, at);
  return rest;
}

// One line, taken apart.
class Line {
 public:
  // Room ahead is the distance from the line's origin to the end of the panel, and matters only to
  // a row that ends in "end".
  Line(const Data& text, float roomAhead) : text_(text) {
    std::istringstream words(text.Text());
    std::string lanes, distances;
    if (!(words >> name >> lanes >> distances)) Fail("expected NAME LANES DISTANCE");
    ReadLanes(lanes);
    ReadDistances(distances, roomAhead);
    for (std::string option; words >> option;) ReadOption(option);
  }

  std::vector<TransformData> Placements() const {
    std::vector<TransformData> placements;
    for (const auto& [fromX, toX] : lanes_) {
      for (int i = 0; i < count_; ++i) {
        // Runs from 0 at the first copy to 1 at the last; a lone copy stays at 0, which avoids a
        // division by zero.
        const float t = count_ > 1 ? static_cast<float>(i) / static_cast<float>(count_ - 1) : 0;
        TransformData& placement = placements.emplace_back();
        // The arc is a parabola on top of the straight climb, zero at both ends and full height
        // halfway: three copies with arc=2 are raised by 0, 2 and 0.
        placement.position = {Lerp(fromX, toX, t) + shift_, Lerp(fromY_, toY_, t) + arc_ * 4 * t * (1 - t),
                              firstZ_ + step_ * static_cast<float>(i)};
        placement.rotation = FromEuler(turn_);
        placement.scale = scale_;
      }
    }
    return placements;
  }

  [[noreturn]] void Fail(std::string_view problem) const {
    text_.Fail(fmt::format("in \"{}\": {}", text_.Text(), problem));
  }

  std::string name;

 private:
  float Number(std::string_view word) const {
    float number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // The whole word must be used up, so "2m" or an empty value fails. The finite check is needed
    // because from_chars also accepts "inf" and "nan".
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(number)) {
      Fail(fmt::format("\"{}\" is not a number", word));
    }
    return number;
  }

  float Side(std::string_view word) const {
    if (word == "L") return -SegmentContents::kLaneWidth;
    if (word == "M") return 0;
    if (word == "R") return SegmentContents::kLaneWidth;
    return Number(word);
  }

  void ReadLanes(std::string_view word) {
    // Letters alone give one straight row per lane, so "LR" makes two. Anything else is a single
    // row, either at a fixed x or slanting from one side to another, as in "L>R".
    if (word.find_first_not_of("LMR") == std::string_view::npos) {
      // Each lane once: a second copy in the same place is a mistake, and this keeps a row to three.
      for (size_t i = 0; i < word.size(); ++i) {
        if (word.find(word[i]) != i) Fail(fmt::format("the lane {} comes twice", word[i]));
        lanes_.emplace_back(Side(word.substr(i, 1)), Side(word.substr(i, 1)));
      }
    } else {
      const auto to = CutAt(word, ">");
      lanes_.emplace_back(Side(word), Side(to.value_or(word)));
    }
  }

  void ReadDistances(std::string_view word, float roomAhead) {
    // The step is cut off first, since it follows the last distance: "10..20/5" leaves "10..20",
    // then 10 and 20.
    if (const auto step = CutAt(word, "/")) step_ = Number(*step);
    if (step_ < kMinStep) Fail("the step is too small");
    const auto last = CutAt(word, "..");
    firstZ_ = Number(word);
    if (!last) return;
    // For "10..20/5" the span is about 10.001, which gives 2 whole steps and so 3 copies, at 10,
    // 15 and 20. With "0..end", a step of 2 and 10 ahead, it is 9.999, and the 5 copies stop at 8.
    const float span = (*last == "end" ? roomAhead - kSlack : Number(*last) + kSlack) - firstZ_;
    if (span < 0) Fail("the row ends before it begins");
    // Tested before the conversion below, which is undefined for a quotient too large for an int.
    if (span / step_ > kMaxRepeats) Fail("the row is too long");
    count_ = static_cast<int>(span / step_) + 1;
  }

  void ReadOption(std::string_view key) {
    // An option without "=" gets an empty value, which Number then rejects.
    std::string_view value = CutAt(key, "=").value_or("");
    if (key == "x") {
      shift_ = Number(value);
    } else if (key == "y") {
      const auto to = CutAt(value, ">");
      fromY_ = Number(value);
      toY_ = Number(to.value_or(value));
    } else if (key == "arc") {
      arc_ = Number(value);
    } else if (key == "pitch") {
      turn_.x = Number(value);
    } else if (key == "yaw") {
      turn_.y = Number(value);
    } else if (key == "roll") {
      turn_.z = Number(value);
    } else if (key == "scale") {
      ReadScale(value);
    } else {
      Fail(fmt::format("there is no option \"{}\"", key));
    }
  }

  // One number serves all three axes. The second cut shortens y in place, so "1,2,3" ends as three
  // separate words.
  void ReadScale(std::string_view x) {
    auto y = CutAt(x, ",");
    const auto z = y ? CutAt(*y, ",") : std::nullopt;
    if (y && !z) Fail("a scale is one number or three");
    scale_ = {Number(x), Number(y.value_or(x)), Number(z.value_or(x))};
  }

  Data text_;
  std::vector<std::pair<float, float>> lanes_;  // x at the row's beginning and end
  float firstZ_ = 0, step_ = kDefaultStep;
  int count_ = 1;
  float shift_ = 0, fromY_ = 0, toY_ = 0, arc_ = 0;
  Vec3 turn_;
  Vec3 scale_{1, 1, 1};
};

// Expresses a placement inside a piece in the space around that piece: the inner position is
// scaled, then turned, then moved. Unturned, a piece at z 10 with scale 2 puts its copy at z 3 at
// 16.
TransformData Within(const TransformData& outer, const TransformData& inner) {
  TransformData placement;
  placement.position = outer.position + outer.rotation * (outer.scale * inner.position);
  placement.rotation = outer.rotation * inner.rotation;
  placement.scale = outer.scale * inner.scale;
  return placement;
}

class PanelReader {
 public:
  PanelReader(const Data& panel, std::string environment, float panelLength)
      : panel(panel), environment(std::move(environment)), panelLength(panelLength) {}

  const Data& panel;
  std::string environment;
  float panelLength;
  std::vector<SegmentContents::PathAndTransform> contents = {};

  struct Meaning {
    std::string path;
    bool isPiece;
    Data piece;  // its lines, read once however often it is placed
  };

  // Each name is looked up, and each piece read, once in a panel, since a piece may be placed many times over.
  const Meaning& LookUp(const Line& line) {
    auto [found, isNew] = meanings_.try_emplace(line.name);
    if (!isNew) return found->second;
    Meaning& meaning = found->second;
    meaning = Find(line);
    if (meaning.isPiece) {
      meaning.piece = Assets::ReadData(meaning.path);
      if (!meaning.piece.IsList()) meaning.piece.Fail("a piece is a list of lines");
    }
    return meaning;
  }

  void Read(const Data& lines, const TransformData& origin, int nesting) {
    for (const Data& text : lines.Items()) {
      // Inside a piece, "end" still refers to the panel: in a panel of 60, a piece placed at 20
      // has 40 ahead of it.
      const Line line(text, panelLength - origin.position.z);
      const Meaning& meaning = LookUp(line);
      // The panel's own lines are at nesting 0. A line at nesting 8 may still place templates but
      // no further piece, which is what stops endless recursion.
      if (meaning.isPiece && nesting == kMaxNesting) line.Fail("the piece includes itself");
      const std::vector<TransformData> placements = line.Placements();
      // Counted before anything of the line is placed, so the limit also stops pieces that
      // multiply without adding any contents.
      placed_ += static_cast<int64_t>(placements.size());
      if (placed_ > kMaxPlacements) panel.Fail(fmt::format("its lines place more than {} things", kMaxPlacements));
      for (const TransformData& placement : placements) {
        if (meaning.isPiece) {
          Read(meaning.piece, Within(origin, placement), nesting + 1);
        } else {
          contents.push_back({Within(origin, placement), {meaning.path}, {}});
        }
      }
    }
  }

 private:
  // The environment's folder comes before the common one, so its assets take precedence over
  // common ones of the same name, and within a folder a piece comes before a template. Only then
  // is the name tried as a full path, which counts as a piece if it contains "/pieces/".
  Meaning Find(const Line& line) const {
    for (const std::string& folder : {environment, std::string(kCommonFolder)}) {
      if (folder.empty()) continue;
      if (const auto path = folder + "/pieces/" + line.name; Assets::Exists(path + ".json")) return {path, true};
      if (const auto path = folder + "/" + line.name; Assets::Exists(path + ".json")) return {path, false};
    }
    if (Assets::Exists(line.name + ".json")) return {line.name, line.name.find("/pieces/") != std::string::npos};
    line.Fail(fmt::format("there is no template or piece \"{}\" in {} or {}", line.name, environment, kCommonFolder));
  }

  std::map<std::string, Meaning, std::less<>> meanings_;
  int64_t placed_ = 0;
};

}  // namespace

std::vector<SegmentContents::PathAndTransform> ReadPanelLines(const Data& lines, const std::string& environment,
                                                              float panelLength) {
  PanelReader reader{lines, environment, panelLength};
  reader.Read(lines, {}, 0);
  reader.contents.shrink_to_fit();  // every panel of a level stays loaded through its runs
  // The explicit move is needed because a member of a local object is not moved out on return by
  // itself.
  return std::move(reader.contents);
}

}  // namespace Uvro
