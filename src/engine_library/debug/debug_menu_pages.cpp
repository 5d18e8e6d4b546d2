// How the debug menu looks.
#include <imgui.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/backends/desktop.h"
#include "engine/gui/gui.h"
#include "engine/net/web.h"
#include "engine_library/debug/debug_menu.h"

namespace BrondelEngine {
namespace {

using Kind = ValueType::Kind;

constexpr float kCornerButton = 100;
constexpr float kTitleGap = 10;
constexpr float kNameWidth = 400;
constexpr float kNumberWidth = 100;
constexpr int kEnumColumns = 3;
constexpr size_t kTypingRoom = 1024;

ImVec2 ToImGui(Vec2 v) { return {v.x, v.y}; }
Vec2 Cursor() { return {ImGui::GetCursorPosX(), ImGui::GetCursorPosY()}; }

// Sets the font size, lowered as far as the text needs to fit the width.
void FitFont(const std::string& text, float fontSize, float width) {
  // The size is set before measuring, because CalcTextSize uses the current font. At size 65 a
  // text 600 wide in a width of 426 drops to 65 * 426 / 600, about 46. The size stays set for
  // whatever is drawn next.
  Gui::SetFontSize(fontSize);
  const float needed = ImGui::CalcTextSize(text.c_str()).x;
  if (needed > width) Gui::SetFontSize(std::max(fontSize * width / needed, 1.0f));
}

bool Button(const std::string& label, int id, Vec2 at, Vec2 size, float fontSize) {
  FitFont(label, fontSize, size.x - 24);
  ImGui::SetCursorPos(ToImGui(at));
  // ImGui tells widgets apart by label and id, so the id keeps two buttons with the same label
  // separate.
  ImGui::PushID(id);
  const bool pressed = ImGui::Button(label.c_str(), ToImGui(size));
  ImGui::PopID();
  return pressed;
}

// In the middle of the box's height; an alignment of 0 is left and 0.5 centred.
void Label(const std::string& text, Vec2 at, Vec2 size, float fontSize, float alignment = 0) {
  FitFont(text, fontSize, size.x);
  const ImVec2 needed = ImGui::CalcTextSize(text.c_str());
  ImGui::SetCursorPos(ToImGui(at + (size - Vec2(needed.x, needed.y)) * Vec2(alignment, 0.5f)));
  ImGui::TextUnformatted(text.c_str());
}

// Draws a framed widget of that height, since ImGui takes a frame's height from its padding.
void Framed(Vec2 at, Vec2 size, const Action& widget) {
  ImGui::SetCursorPos(ToImGui(at));
  ImGui::SetNextItemWidth(size.x);
  // With a box 100 high and a font of 65 the padding is 17.5 above and below. The font size must
  // therefore be set before the call; a font taller than the box gets no padding.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {12, std::max(size.y - ImGui::GetFontSize(), 0.0f) / 2});
  widget();
  ImGui::PopStyleVar();
}

// As the format "0.##" would.
std::string ShortNumber(float number) {
  std::string text = fmt::format("{:.2f}", number);
  // The point stops the search, so zeros before it survive: 100.00 becomes "100." and then "100".
  // A small negative such as -0.001 ends as "-0", hence the last line.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text == "-0" ? "0" : text;
}

// The cast is unchecked, so the caller must have looked at the field's kind first.
template <class T>
T& ValueOf(const Field& field) {
  return *static_cast<T*>(field.value);
}

// Copies the bytes of an enum as an int, which requires the enum to be as large as an int.
int MemberOf(const Field& field) {
  int member = 0;
  std::memcpy(&member, field.value, sizeof member);
  return member;
}

std::string AsText(const Field& field) {
  switch (field.type->kind) {
    case Kind::Text: return ValueOf<std::string>(field);
    case Kind::Float: return fmt::to_string(ValueOf<float>(field));
    case Kind::Enum: return field.type->enumTable().NameOf(MemberOf(field));
    case Kind::Reference: return ValueOf<RefBase>(field) ? std::string(field.type->target().name) : "null";
    // An exception must not leave the drawing here, or the ImGui calls that close the window and
    // the id would be skipped.
    default: try { return WriteValue(field.value, *field.type).dump();
      } catch (const std::exception&) {
        return "[Unsupported type]";
      }
  }
}

void DrawDevicePage() {
  const SystemInfo& system = App::TheDesktop().System();
  const TextPairs facts = {{"productName", std::string(App::Name())},
                           {"version", std::string(App::Version())},
                           {"platform", system.operatingSystem},
                           {"deviceModel", system.deviceModel},
                           {"systemLanguage", system.locale},
                           {"screen", fmt::format("{} x {}", Screen::Size().x, Screen::Size().y)},
                           {"targetFrameRate", std::to_string(Time::TargetFrameRate())},
                           {"isFocused", fmt::to_string(App::IsFocused())},
                           {"internetReachability", fmt::to_string(Web::IsReachable())},
                           {"contentPath", Assets::Folder().string()},
                           {"dataPath", App::DataFolder().string()}};
  // The texts are passed as arguments, so a percent sign in a path is printed and not taken for a
  // format.
  for (const auto& [name, value] : facts) ImGui::TextWrapped("%s: %s", name.c_str(), value.c_str());
}

}  // namespace

void DebugMenu::OnLateFrame() {
  if (!visible_) return;
  Gui::Use();
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const Vec2 panel = fullScreen ? Vec2(screen.x, screen.y) : panelSize;
  ImGui::SetNextWindowPos({padding.x, padding.y});
  ImGui::SetNextWindowSize({panel.x - padding.z, panel.y - padding.w});
  ImGui::Begin("DebugMenu", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
  Action pressed = DrawHeader();
  ImGui::SetWindowFontScale(1);  // a child window multiplies it by its own
  ImGui::BeginChild("page");
  // Done inside the child, since ImGui scrolls the current window. The exchange makes it happen
  // once for each Close.
  if (std::exchange(scrollToTop_, false)) ImGui::SetScrollY(0);
  // A press on the page replaces one from the header, so at most one action runs in a frame.
  if (Action onPage = DrawPage(panel.x - padding.x - padding.z)) pressed = std::move(onPage);
  ImGui::EndChild();
  ImGui::End();
  // Runs after End, because an action may add buttons or change the stack that the drawing has
  // just been reading.
  if (pressed) pressed();
}

Action DebugMenu::DrawHeader() {
  const Vec2 corner = Cursor();
  const float width = ImGui::GetContentRegionAvail().x;
  const auto fontSize = static_cast<float>(buttonFontSize);
  Action pressed;
  // Both header buttons use id 0, and their different labels keep them apart.
  if (!groupPath.empty() && Button("<<", 0, corner, Vec2(kCornerButton), fontSize)) pressed = [this] { Back(); };
  if (Button("X", 0, corner + Vec2(width - kCornerButton, 0), Vec2(kCornerButton), fontSize)) {
    pressed = [this] { Close(); };
  }
  const Vec2 title = corner + Vec2(0, kCornerButton + kTitleGap);
  Label(groupPath.empty() ? "Debug Menu" : CurrentPage(), title, {width, fontSize}, fontSize, 0.5f);
  // Leaves the cursor below the title, where the page begins: with the default sizes 100 + 10 + 65
  // + 20 = 195 under the corner.
  ImGui::SetCursorPos(ToImGui(title + Vec2(0, fontSize + verticalPadding)));
  return pressed;
}

// The two special kinds of page come first, as they are names and not groups. Anything else is
// looked up as a group path, with "" as the first page. A live page whose component is gone draws
// nothing, and the header still leads back.
Action DebugMenu::DrawPage(float availableWidth) {
  const std::string page = CurrentPage();
  if (page == "System") {
    Gui::SetFontSize(static_cast<float>(buttonFontSize));
    DrawDevicePage();
  } else if (page.starts_with("LiveValues/") && activeEditableTarget) {
    DrawLiveValues(*activeEditableTarget);
  } else if (groups.contains(page)) {
    return DrawGrid(groups[page], availableWidth);
  }
  return {};
}

Action DebugMenu::DrawGrid(const std::vector<DebugButton>& buttons, float availableWidth) const {
  const Vec2 cell = buttonSize + Vec2(horizontalPadding, verticalPadding);
  // The last column needs no gap after it, so one gap is added to the width: (1050 + 20) / 470
  // gives 2 columns. The limits prevent a division by zero and keep at least one column.
  const int columns = std::max(static_cast<int>((availableWidth + horizontalPadding) / std::max(cell.x, 1.0f)), 1);
  const Vec2 corner = Cursor() + Vec2(horizontalPadding / 2, 0);
  Action pressed;
  for (int i = 0; i < std::ssize(buttons); ++i) {
    // With 2 columns, button 5 lands in column 1 of row 2, at an offset of 470 and 240 for the
    // default sizes.
    const Vec2 at = corner + cell * Vec2(i % columns, i / columns);
    // The callback is copied, so it stays valid even if running it changes the list of buttons.
    if (Button(buttons[i].Label(), i, at, buttonSize, static_cast<float>(buttonFontSize)))
      pressed = buttons[i].Callback;
  }
  return pressed;
}

void DebugMenu::DrawLiveValues(Component& target) const {
  const Fields fields = Fields::Of(target);
  Vec2 row = Cursor();
  for (const Field& field : fields.All()) {
    if (!field.editable) continue;
    const std::string name(field.name);
    Label(name, row, {kNameWidth, textFieldHeight}, static_cast<float>(textFieldFontSize));
    ImGui::SetCursorPos(ToImGui(row + Vec2(kNameWidth + horizontalPadding, 0)));
    // The controls name their widgets "##value", so the field's name has to make the ids unique.
    ImGui::PushID(name.c_str());
    DrawControl(field);
    ImGui::PopID();
    // The row is tracked by hand, because the widgets move ImGui's cursor as they are drawn.
    row.y += textFieldHeight + verticalPadding;
  }
}

// Draws at the cursor and writes edits straight into the component through the field's pointer, so
// they take effect in the same frame.
void DebugMenu::DrawControl(const Field& field) const {
  const Vec2 at = Cursor(), box{textFieldWidth, textFieldHeight};
  const auto fontSize = static_cast<float>(textFieldFontSize);
  const Editable& limits = *field.editable;
  if (limits.readOnly) return Label(AsText(field), at, box, fontSize);

  // In doubles, which hold every int and the whole span of the floats. None unless the slider was moved: merely
  // showing a value must not round it to the slider's grid.
  const auto slide = [&](double value) {
    const double min = limits.min, max = limits.max;
    bool moved = false;
    // A font of 65 would make the frame taller than a slider of 60, so it is lowered to fit. The
    // slider is then centred in the box, 20 from its top by default.
    Gui::SetFontSize(std::min(fontSize, sliderHeight));
    Framed(at + Vec2(0, (box.y - sliderHeight) / 2), {sliderWidth, sliderHeight}, [&] {
      moved = ImGui::SliderScalar("##value", ImGuiDataType_Double, &value, &min, &max, "",
                                  ImGuiSliderFlags_NoInput | ImGuiSliderFlags_NoRoundToFormat);
    });
    return moved ? std::optional(value) : std::nullopt;
  };
  const auto showNumber = [&](const std::string& text) {
    Label(text, at + Vec2(sliderWidth + horizontalPadding, 0), {kNumberWidth, box.y}, fontSize);
  };

  Gui::SetFontSize(fontSize);
  switch (field.type->kind) {
    case Kind::Int: {
      int& value = ValueOf<int>(field);
      if (const auto slid = slide(value)) {
        // The limits may reach far beyond an int, as the default ones do, and casting such a
        // double would be undefined. The step is not used for whole numbers.
        value = static_cast<int>(std::clamp<double>(std::nearbyint(*slid), INT32_MIN, INT32_MAX));
      }
      return showNumber(std::to_string(value));
    }
    case Kind::Float: {
      float& value = ValueOf<float>(field);
      if (const auto slid = slide(value)) {
        // With a step of 0.5, 7.3 becomes 14.6 steps, rounds to 15 and is stored as 7.5. A step of
        // 0 or less keeps the slider's own value.
        value = static_cast<float>(limits.step > 0 ? std::nearbyint(*slid / limits.step) * limits.step : *slid);
      }
      return showNumber(ShortNumber(value));
    }
    case Kind::Bool: return Framed(at, box, [&] { ImGui::Checkbox("##value", &ValueOf<bool>(field)); });
    case Kind::Text:
      return Framed(at, box, [&] {
        // InputText edits in place and cannot grow the buffer, so zeros are added as room for
        // typing. Taking c_str() stops at the first zero and leaves the unused room out of the
        // field.
        std::string buffer = ValueOf<std::string>(field) + std::string(kTypingRoom, '\0');
        if (ImGui::InputText("##value", buffer.data(), buffer.size())) ValueOf<std::string>(field) = buffer.c_str();
      });
    case Kind::Enum: {
      const auto& members = field.type->enumTable().members;
      // Rounds up: 7 members take 3 rows and 6 take 2. The rows share the height of one box, so a
      // long enum gets lower buttons and the next field keeps its place.
      const int rows = (static_cast<int>(members.size()) + kEnumColumns - 1) / kEnumColumns;
      const Vec2 cell = Vec2(ImGui::GetContentRegionAvail().x, box.y) / Vec2(kEnumColumns, rows);
      for (int i = 0; i < std::ssize(members); ++i) {
        const bool chosen = members[i].value == MemberOf(field);
        ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetColorU32(chosen ? ImGuiCol_ButtonActive : ImGuiCol_FrameBg));
        if (Button(members[i].name, i, at + cell * Vec2(i % kEnumColumns, i / kEnumColumns), cell - 4.0f,
                   std::min(fontSize, cell.y * 0.8f))) {
          std::memcpy(field.value, &members[i].value, sizeof(int));
        }
        // Popped for each button, pressed or not, to balance the push above.
        ImGui::PopStyleColor();
      }
      return;
    }
    default: return Label("[Unsupported type]", at, box, fontSize);
  }
}

}  // namespace BrondelEngine
