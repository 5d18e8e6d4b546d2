// Popups that invite the player to act outside the game. Every showing and every choice is reported.
#pragma once

#include "data/cta/cta_config.h"
#include "engine/animation/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/popups/popup_state.h"
#include "shell/cta_popup_location.h"

namespace Uvro {

class InvitationPopupState : public PopupState {
 public:
  void OnExit() override;

 protected:
  void BeginShowing(Ref<CanvasGroup> dialog);  // a new event id, the sound, and the dialog's slow fade in
  void Report(FirebaseManager::CTA_EVENT event, const std::string& link, FirebaseManager::SCREEN_LOCATION where) const;

 private:
  std::string _eventId;
  Ref<CanvasGroup> _dialog;
  Tween _fade;
};

class CTAPopupScreen : public MenuScreen {
 public:
  Ref<Image> backgroundImage;
  Ref<Text> descriptionText;  // its parent is shown or hidden with it
  Ref<Button> closeButton;
  Ref<Text> linkText;
  Ref<Button> linkButton, imageButton;
  Ref<CanvasGroup> popupCanvas;

  void Describe(Fields& f) override;
};

// Shows the next call-to-action item; without one it closes at once. Whoever pushes it sets CTAPopupLocation().
class CTAPopupState : public InvitationPopupState {
 public:
  static FirebaseManager::SCREEN_LOCATION& location() { return CTAPopupLocation(); }

  void Initialize() override { _popup = LoadScreen<CTAPopupScreen>(); }
  void OnEnter() override;

 private:
  void SetupCTAScreen();
  static void SetCTAImage(Image& image, const CTAItem& item);
  const std::string& GetCurrentLink() const;
  void ClosePopup();
  void OpenLink();

  Ref<CTAPopupScreen> _popup;
  std::optional<CTAItem> _currentCTA;
  int _currentCTAIndex = -1;
};

class CTARatingReviewPopupScreen : public MenuScreen {
 public:
  Ref<CanvasGroup> popupCanvasGroup;
  Ref<SceneObject> mainContainerGO, loveDislikeMenuGO, mainContainerDescriptionGO, mainContainerRateUsButtonGO;
  Ref<Button> mainContainerCloseButton, mainContainerRateUsButton;
  Ref<Button> loveDislikeMenuCloseButton, loveDislikeMenuDislikeButton, loveDislikeMenuLoveButton;

  void Describe(Fields& f) override;
};

class CTARatingReviewPopupState : public InvitationPopupState {
 public:
  void Initialize() override { _popup = LoadScreen<CTARatingReviewPopupScreen>(); }
  void OnEnter() override;

 private:
  void ShowChoice(bool shown);
  void TransitionToLoveDislikeMenu() { ShowChoice(true); }
  void OnCloseButtonPressed();
  void OnLoveButtonPressed();
  void OnDislikeButtonPressed();
  void Finish(FirebaseManager::CTA_EVENT outcome);

  Ref<CTARatingReviewPopupScreen> _popup;
};

}  // namespace Uvro
