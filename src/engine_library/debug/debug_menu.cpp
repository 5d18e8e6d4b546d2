/*
 * Holds the state of the debug menu: the buttons of each group, the stack of opened pages and a
 * canvas that is shown and hidden together with the menu. One component serves as the shared
 * instance, which AddButton reaches through Instance() and which registers itself in OnCreated.
 * OnFrame turns keys and touches into showing or closing, while Push, Back and Close change the
 * stack, whose last entry is the current page. Callbacks stored here run after a frame's drawing,
 * so they may change groups and pages freely.
 */
#include "engine_library/debug/debug_menu.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace BrondelEngine {
namespace {

constexpr int kTopmostOrder = 32767;
constexpr Color kLightBlue{0xAD / 255.0f, 0xD8 / 255.0f, 0xE6 / 255.0f};

}  // namespace

// A colour name that does not parse is replaced in both the string and the colour, so the two
// agree. The height factor is 1 without a text and at least 1 with one.
NiceHeaderAttribute::NiceHeaderAttribute(std::string text, float heightIncrease, std::string colorName, float yPosition)
    : header(std::move(text)),
      colorString(Color::Parse(colorName) ? colorName : "lightblue"),
      color(Color::Parse(colorName).value_or(kLightBlue)),
      textHeightIncrease(header.empty() ? 1 : std::max(heightIncrease, 1.0f)),
      textYPosition(yPosition) {}

void DebugMenu::Describe(Fields& f) {
  f("toggleKey", toggleKey);
  f("buttonSize", buttonSize);
  f("buttonFontSize", buttonFontSize);
  f("horizontalPadding", horizontalPadding);
  f("verticalPadding", verticalPadding);
  f("sliderWidth", sliderWidth);
  f("sliderHeight", sliderHeight);
  f("textFieldWidth", textFieldWidth);
  f("textFieldHeight", textFieldHeight);
  f("textFieldFontSize", textFieldFontSize);
  f("fullScreen", fullScreen);
  f("panelSize", panelSize);
  f("padding", padding);
}

DebugMenu* DebugMenu::Instance() {
  if (!App::IsRunning() || App::IsQuitting()) return nullptr;
  // The new component sets instance itself, in OnCreated.
  if (!instance) SceneObject::Create("DebugMenu").Add<DebugMenu>();
  return instance.Get();
}

void DebugMenu::AddButton(std::string_view path, std::string label, Action callback) {
  DebugMenu* menu = Instance();
  if (!menu) return;
  std::string group;
  // Makes the navigation buttons on the way down. "Brondel/System" puts "Brondel" on the first
  // page, then "System" in the group "Brondel"; start goes 0, 8, 15 and passes the length of 14.
  // An empty path skips the loop, so the button lands on the first page.
  for (size_t start = 0; !path.empty() && start <= path.size();) {
    const std::string part(path.substr(start, path.find('/', start) - start));
    start += part.size() + 1;
    std::vector<DebugButton>& parent = menu->groups[group];
    group += (group.empty() ? "" : "/") + part;
    if (std::ranges::none_of(parent, [&](auto& each) { return each.Label() == part && each.TargetGroup == group; })) {
      parent.emplace_back(
          part, [menu, group] { menu->Push(group); }, group);
    }
  }
  std::vector<DebugButton>& buttons = menu->groups[group];
  if (std::ranges::none_of(buttons, [&](auto& each) { return each.Label() == label; })) {
    buttons.emplace_back(std::move(label), std::move(callback));
  }
}

void DebugMenu::OnCreated() {
  if (instance) return Object().Destroy();
  // Must come before the first AddButton, which asks Instance() and would otherwise create another
  // menu.
  instance = this;
  Object().KeepAcrossScenes();
  AddButton("Brondel/System", "Device Info", [this] { Push("System"); });
  AddLiveValueButtons();
  MakeBlocker();
}

void DebugMenu::OnDestroyed() {
  if (uiBlockerCanvas) uiBlockerCanvas->Destroy();
}

// The first component of each class is the one that is edited.
void DebugMenu::AddLiveValueButtons() {
  for (Component* component : FindComponents<Component>(Inactive::Include)) {
    const Fields fields = Fields::Of(*component);
    if (std::ranges::none_of(fields.All(), [](const Field& field) { return field.editable.has_value(); })) continue;
    const std::string name(component->Type().name);
    // The Ref lets the component die before the button is pressed. The prefix "LiveValues/",
    // without a space, is what DrawPage looks for; the group of buttons is "Live Values".
    AddButton("Live Values", name, [this, name, target = Ref<Component>(component)] {
      Push("LiveValues/" + name);
      activeEditableTarget = target;
    });
  }
}

void DebugMenu::MakeBlocker() {
  uiBlockerCanvas = SceneObject::Create("DebugMenu_UIBlocker");
  uiBlockerCanvas->SetActive(false);
  uiBlockerCanvas->KeepAcrossScenes();
  uiBlockerCanvas->Add<Canvas>().order = kTopmostOrder;
  SceneObject& image = SceneObject::Create("BlockerImage", uiBlockerCanvas.Get());
  ReadFields(Fields::Of(image.Add<RectTransform>()), Data::Parse(R"({"anchor": "window"})", "the debug menu"));
  image.Add<Image>().color = Color::Black().WithAlpha(0.01f);
  image.Add<Blocker>();
}

void DebugMenu::OnFrame() {
  if (instance.Get() != this) return;
  // The key closes through Close, which forgets the page, while the touch below only hides the
  // menu and keeps it.
  if (Input::KeyDown(toggleKey)) visible_ ? Close() : SetVisible(true);
  const bool manyFingers = Input::Touches().size() > 2;
  if (manyFingers && !threeFingerTouchTriggered) SetVisible(!visible_);
  // Remembers the touch, so that three fingers held over many frames switch the menu once. Lifting
  // to two or fewer arms it again.
  threeFingerTouchTriggered = manyFingers;
}

void DebugMenu::SetVisible(bool visible) {
  visible_ = visible;
  if (uiBlockerCanvas) uiBlockerCanvas->SetActive(visible);
}

void DebugMenu::Close() {
  SetVisible(false);
  groupPath.clear();
  activeEditableTarget = nullptr;
  scrollToTop_ = true;
}

void DebugMenu::Push(std::string page) { groupPath.push_back(std::move(page)); }

void DebugMenu::Back() {
  // Needs a page on the stack. DrawHeader offers the button for this only when there is one.
  groupPath.pop_back();
  if (groupPath.empty()) activeEditableTarget = nullptr;
}

}  // namespace BrondelEngine
