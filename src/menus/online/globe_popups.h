// What the globe's pins open: a piece of news, the Trust's other game, and a place that is not ready yet.
#pragma once

#include "engine/ui/text.h"
#include "menus/popups/popup_state.h"

namespace Uvro {

// The cleaned words of one post, and the button that leads to the whole of it.
class NewsPopupScreen : public MenuScreen {
 public:
  Ref<Text> newsText;
  Ref<Button> moreButton;

  void Describe(Fields& f) override;
};

// Needs NewsPopupStateParameters, from which OnEnter takes the text and the id of the post.
class NewsPopupState : public PopupState {
 public:
  // Static and without use of the screen, so it can be called with no popup open.
  static std::string WithoutLinksAndHashtags(std::string_view post);

  void Initialize() override { _newsSc = LoadScreen<NewsPopupScreen>(); }
  void OnEnter() override;

 private:
  void OnBackButtonPressed() override { Close(); }

  Ref<NewsPopupScreen> _newsSc;
};

class ZibblePopup : public MenuScreen {
 public:
  Ref<Button> zibbleButton, bigCloseButton;

  void Describe(Fields& f) override;
};

// Closes by the back button, by the big close button, or after the link has been opened.
class ZibblePopupState : public PopupState {
 public:
  void Initialize() override { _popup = LoadScreen<ZibblePopup>(); }
  void OnEnter() override;

 private:
  void OnBackButtonPressed() override { Close(); }
  void OpenLink();

  Ref<ZibblePopup> _popup;
};

class ComingSoonScreen : public MenuScreen {
 public:
  Ref<Text> text;

  void Describe(Fields& f) override;
};

class ComingSoonPopupState : public PopupState {
 public:
  // The screen is not kept, since this state changes nothing on it.
  void Initialize() override { LoadScreen<ComingSoonScreen>(); }

 private:
  void OnBackButtonPressed() override { Close(); }
};

}  // namespace Uvro
