/*
 * Edits one line of text from the keyboard and shows it in a label with a caret. Keyboard
 * ownership is shared between fields, so focusing one first ends the edit in the other. In each
 * late frame a field first checks whether it loses focus, then applies the keys, and last
 * refreshes its label, so the label shows that frame's edits. Text is stored as UTF-8 but edited
 * as decoded characters, which is what the cursor counts.
 */
#include "engine/ui/input_field.h"

#include "engine/app/app.h"
#include "engine/backends/desktop.h"
#include "engine/core/app_local.h"
#include "engine/core/time.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/placement.h"
#include "engine/ui/ui.h"

namespace Engine {
namespace {

struct Keyboard {
  Ref<InputField> owner;
};

}  // namespace

bool Ui::IsTyping() { return static_cast<bool>(AppLocal<Keyboard>().owner); }

void InputField::Focus() {
  if (focused_ || !IsRunning()) return;
  // The other field must let go first, because its Unfocus clears the owner that is set on the
  // next line.
  if (const Ref<InputField> other = AppLocal<Keyboard>().owner) other->Unfocus();
  AppLocal<Keyboard>().owner = this;
  focused_ = true;
  // OnLateFrame skips editing in this frame. Otherwise a Tab that moved the focus here could be
  // read again by this field and move it on.
  focusedInFrame_ = Time::FrameCount();
  cursor_ = Utf8::Decode(text).size();
  editedAt_ = Time::UnscaledNow();
}

void InputField::Unfocus() {
  // The exchange makes repeated calls harmless: onEndEdit is raised once for each focus. Flag and
  // owner are cleared before the event, so a handler may focus a field itself.
  if (!std::exchange(focused_, false)) return;
  AppLocal<Keyboard>().owner = nullptr;
  onEndEdit.Invoke(std::string(text));
}

void InputField::FocusNext() {
  Unfocus();
  const Canvas* canvas = Object().GetInParents<Canvas>();
  if (!canvas) return;
  const auto fields = canvas->Object().GetAllInChildren<InputField>();
  const auto own = std::ranges::find(fields, this);
  // Wraps from the last field to the first; a lone field gets the focus back.
  if (own != fields.end()) (own + 1 == fields.end() ? fields.front() : own[1])->Focus();
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Focus();
}

void InputField::OnLateFrame() {
  for (const Touch& touch : Input::Touches()) {
    // The topmost widget must be this very object for the focus to stay.
    if (focused_ && touch.phase == TouchPhase::Began && Ui::WidgetAt(touch.position) != &Object()) Unfocus();
  }
  if (focused_ && !IsInteractable()) Unfocus();
  if (focused_ && focusedInFrame_ != Time::FrameCount()) Edit();
  Show();
}

void InputField::Edit() {
  std::u32string characters = Utf8::Decode(text);
  const std::u32string before = characters;
  // `text` can be set from outside at any time, so the cursor may lie past its end. The clamp is
  // what keeps the insert and erase calls below in range.
  const size_t cursorBefore = cursor_ = std::min(cursor_, characters.size());
  const bool control = Input::KeyHeld(Key::LeftControl) || Input::KeyHeld(Key::RightControl);

  // Copies the whole text, also from a read-only field, but not from a masked one.
  if (control && Input::KeyDown(Key::C) && !masked) App::TheDesktop().SetClipboard(text);
  if (!readOnly) {
    const bool paste = control && Input::KeyTyped(Key::V);
    for (const char32_t typed : Utf8::Decode(paste ? App::TheDesktop().Clipboard() : Input::TypedText())) {
      // Pasted text passes the same filter as typed text: control characters are dropped, so "a",
      // a line break and "b" arrive as "ab", and what exceeds the limit is cut off.
      if (typed >= U' ' && typed != 0x7f && std::ssize(characters) < characterLimit)
        characters.insert(cursor_++, 1, typed);
    }
    if (Input::KeyTyped(Key::Backspace) && cursor_ > 0) characters.erase(--cursor_, 1);
    // At the end of the text this erases nothing, since a position equal to the size is valid.
    if (Input::KeyTyped(Key::Delete)) characters.erase(cursor_, 1);
  }
  if (Input::KeyTyped(Key::Left) && cursor_ > 0) --cursor_;
  if (Input::KeyTyped(Key::Right) && cursor_ < characters.size()) ++cursor_;
  if (Input::KeyTyped(Key::Home)) cursor_ = 0;
  if (Input::KeyTyped(Key::End)) cursor_ = characters.size();

  if (cursor_ != cursorBefore) editedAt_ = Time::UnscaledNow();
  // Compares with the state before all keys, so a frame raises one event at most, and none if its
  // keys cancel out.
  if (characters != before) {
    text = Utf8::Encode(characters);
    onValueChanged.Invoke(std::string(text));
  }
  // Comes after the change event, so handlers see onValueChanged, then onEndEdit, then onSubmit.
  if (Input::KeyDown(Key::Tab)) FocusNext();
  if (Input::KeyDown(Key::Return)) {
    Unfocus();
    onSubmit.Invoke(std::string(text));
  }
}

void InputField::Show() {
  if (placeholder) placeholder->SetActive(text.empty());
  if (whenFocused) whenFocused->SetActive(focused_);
  // Lit for the first 0.6 of each second since the cursor last moved, so it stays visible while
  // typing.
  if (caret) caret->SetActive(focused_ && std::fmod(Time::UnscaledNow() - editedAt_, 1.0) < 0.6);
  if (!label) return;

  std::u32string shown = Utf8::Decode(text);
  if (masked) shown.assign(shown.size(), U'\u2022');
  label->rich = label->wrap = false;
  if (focused_) {
    // The start of a long text gives way, so that the caret stays in view.
    const float room = Locate(label->Object()).rect.Size().x - label->size;
    const size_t cursor = std::min(cursor_, shown.size());
    // Measures by writing into the label itself. Its text is scratch until the last line of this
    // method sets the real one.
    const auto widthFrom = [&](size_t first) {
      label->text = Utf8::Encode(shown.substr(first, cursor - first));
      return label->PreferredSize(0).x;
    };
    size_t first = 0;
    // Steps back from the cursor while the text before it still fits. With a room of 100,
    // characters 10 wide and the cursor at 25, `first` ends at 15.
    if (widthFrom(0) > room) {
      first = cursor;
      while (first > 0 && widthFrom(first - 1) <= room) --first;
    }
    if (caret) caret->SetAnchoredPosition({widthFrom(first), 0});
    shown.erase(0, first);
  }
  label->text = Utf8::Encode(shown);
}

void InputField::OnDisabled() {
  Control::OnDisabled();
  // Gives the keyboard back, so that a disabled field does not keep IsTyping true.
  Unfocus();
}

void InputField::Describe(Fields& f) {
  Control::Describe(f);
  f("text", text);
  f("masked", masked);
  f("readOnly", readOnly);
  f("characterLimit", characterLimit);
  f("label", label);
  f("placeholder", placeholder);
  f("caret", caret);
  f("whenFocused", whenFocused);
}

}  // namespace Engine
