// An overlay for developers, opened with F12 or three fingers. It exists only once a scene places it or code asks for
// it. Sizes are in the units of a 1080 x 1920 screen. A component that is loaded when the menu wakes gets a page of
// live values by marking fields in its Describe:
//
//   f("speed", speed).editable = EditableAttribute{.Min = 0, .Max = 20, .Step = 0.5f};
#pragma once

#include "engine/engine.h"
#include "engine/input/input.h"

namespace BrondelEngine {

struct EditableAttribute {
  float Min = std::numeric_limits<float>::lowest();
  float Max = std::numeric_limits<float>::max();
  float Step = 0.1f;
  bool ReadOnly = false;

  operator Editable() const { return {Min, Max, Step, ReadOnly}; }
};

// A heading over a group of fields, for an inspector to draw.
struct NiceHeaderAttribute {
  std::string header;
  std::string colorString;
  Color color;
  float textHeightIncrease;
  float textYPosition;

  NiceHeaderAttribute(std::string text, std::string colorName)
      : NiceHeaderAttribute(std::move(text), 1, std::move(colorName)) {}
  explicit NiceHeaderAttribute(std::string text, float heightIncrease = 1.5f, std::string colorName = "lightblue",
                               float yPosition = 5.5f);
};

struct DebugButton {
  std::string StaticLabel;
  std::function<std::string()> DynamicLabel;
  Action Callback;
  std::optional<std::string> TargetGroup;  // where a navigation button leads

  DebugButton(std::string label, Action callback, std::optional<std::string> targetGroup = {})
      : StaticLabel(std::move(label)), Callback(std::move(callback)), TargetGroup(std::move(targetGroup)) {}
  DebugButton(std::function<std::string()> label, Action callback, std::optional<std::string> targetGroup = {})
      : DynamicLabel(std::move(label)), Callback(std::move(callback)), TargetGroup(std::move(targetGroup)) {}
  std::string Label() const { return DynamicLabel ? DynamicLabel() : StaticLabel; }
};

class DebugMenu : public Component {
 public:
  Key toggleKey = Key::F12;
  Vec2 buttonSize{450, 100};
  int buttonFontSize = 65;
  float horizontalPadding = 20;
  float verticalPadding = 20;
  float sliderWidth = 400;
  float sliderHeight = 60;
  float textFieldWidth = 400;
  float textFieldHeight = 100;
  int textFieldFontSize = 65;
  bool fullScreen = true;
  Vec2 panelSize{650, 800};
  Vec4 padding{10, 40, 20, 50};  // left, top, and what comes off the width and the height

  static DebugMenu* Instance();  // makes one if need be; null while the application quits
  static bool IsVisible() { return instance && instance->visible_; }
  // "A/B" is the group B in the group A, and "" the first page. A label that the group has already is ignored.
  static void AddButton(std::string_view path, std::string label, Action callback);

  std::string CurrentPage() const { return groupPath.empty() ? "" : groupPath.back(); }
  void Close();  // it will reopen on the first page

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void AddLiveValueButtons();
  void MakeBlocker();
  void SetVisible(bool visible);
  void Push(std::string page);
  void Back();

  // A press is handed back, to run when the drawing is over.
  Action DrawHeader();
  Action DrawPage(float availableWidth);
  Action DrawGrid(const std::vector<DebugButton>& buttons, float availableWidth) const;
  void DrawLiveValues(Component& target) const;
  void DrawControl(const Field& field) const;

  static inline Ref<DebugMenu> instance;
  std::map<std::string, std::vector<DebugButton>> groups;
  std::vector<std::string> groupPath;
  Ref<Component> activeEditableTarget;
  Ref<SceneObject> uiBlockerCanvas;
  bool threeFingerTouchTriggered = false;
  bool visible_ = false;
  bool scrollToTop_ = false;
};

}  // namespace BrondelEngine
