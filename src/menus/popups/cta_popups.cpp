/*
 * Runs two invitation popups: one shows a configured item with a link, the other asks for a rating
 * and leads to a review page or an e-mail. Both call BeginShowing first, which makes the event id
 * and starts the fade, then wire their buttons and report that they were shown. Later reports
 * carry the same id until the next showing. Leaving ends the fade and makes the dialog transparent
 * again.
 */
#include "menus/popups/cta_popups.h"

#include <fmt/chrono.h>

#include "data/constants.h"
#include "data/cta/cta_manager.h"
#include "engine/backends/desktop.h"
#include "engine/core/settings.h"
#include "engine/core/utf8.h"
#include "engine/net/identity.h"
#include "engine/storage/files.h"

namespace Uvro {
namespace {

using enum FirebaseManager::CTA_EVENT;
using enum FirebaseManager::SCREEN_LOCATION;

constexpr float kFadeDelay = 0.5f, kFadeSeconds = 1;

std::string NewEventId() {
  // The local offset is added first and gmtime then adds none, so the stamp is local time. At
  // 23:30 UTC with an offset of two hours it reads 01:30 of the next day.
  const std::time_t local = std::chrono::system_clock::to_time_t(Time::UtcNow() + Time::LocalOffset());
  return fmt::format("{}-{:%m/%d/%Y %H:%M:%S}", NewGuid(), fmt::gmtime(local));
}

}  // namespace

void InvitationPopupState::BeginShowing(Ref<CanvasGroup> dialog) {
  _eventId = NewEventId();
  PlayPopupSound();
  _dialog = dialog;
  // Starts from the current alpha, which an earlier exit left at 0, waits half a second and is
  // full about 1.5 seconds after the start. Unscaled time lets it run even when game time is
  // stopped.
  _fade = Tweens::To(*dialog, dialog->alpha, 1.0f, kFadeSeconds).Delay(kFadeDelay).Unscaled();
}

void InvitationPopupState::Report(FirebaseManager::CTA_EVENT event, const std::string& link,
                                  FirebaseManager::SCREEN_LOCATION where) const {
  FirebaseManager::Instance->SendCTAEvent(_eventId, event, link, where);
}

void InvitationPopupState::OnExit() {
  // The fade must end first, or a popup closed early could have its alpha raised again after it is
  // set to 0. There is no dialog yet if the popup closed before its first BeginShowing.
  _fade.Kill();
  if (_dialog) _dialog->alpha = 0;
  PopupState::OnExit();
}

void CTAPopupScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("backgroundImage", backgroundImage);
  f("descriptionText", descriptionText);
  f("closeButton", closeButton);
  f("linkText", linkText);
  f("linkButton", linkButton);
  f("imageButton", imageButton);
  f("popupCanvas", popupCanvas);
}

void CTAPopupState::OnEnter() {
  _currentCTA = UvroController().config->ctaConfig->GetCTA(_currentCTAIndex, false);
  // With nothing to offer it closes before the sound, the fade and the report. Past this line
  // _currentCTA is set, which SetupCTAScreen and GetCurrentLink rely on.
  if (!_currentCTA) return Close();

  BeginShowing(_popup->popupCanvas);
  SetupCTAScreen();
  Wire(_popup->closeButton, [this] { ClosePopup(); });
  Wire(_popup->linkButton, [this] { OpenLink(); });
  Wire(_popup->imageButton, [this] { OpenLink(); });
  Report(cta_shown, GetCurrentLink(), location());
  InvitationPopupState::OnEnter();
}

void CTAPopupState::SetupCTAScreen() {
  const CTAItem& item = *_currentCTA;
  if (item.usingSpriteURL) {
    SetCTAImage(*_popup->backgroundImage, item);
  } else if (item.ctaSprite) {
    _popup->backgroundImage->sprite = item.ctaSprite;
  }
  // An empty text leaves what the label already shows.
  if (!item.ctaDescription.empty()) _popup->descriptionText->text = Utf8::ToUpper(item.ctaDescription);
  if (!item.ctaLinkText.empty()) _popup->linkText->text = Utf8::ToUpper(item.ctaLinkText);
  // Switches the label's parent, so whatever else sits under it goes with the text.
  _popup->descriptionText->Object().Parent()->SetActive(item.showDescription);
}

// A picture that is missing or broken leaves the one that is there. One kept larger than the popup's, by an older
// version, would hold this frame while it is decoded: it is shrunk in the background for a later popup instead.
void CTAPopupState::SetCTAImage(Image& image, const CTAItem& item) {
  const auto file =
      TorrikCTAManager::GetDownloadedSpriteFilePath(TorrikCTAManager::GetSpriteFilename(item.ctaSpriteURL));
  if (file.empty()) return;
  try {
    std::string bytes = TorrikCTAManager::ReadDownloadedSprite(file).value_or("");
    // Looks at the size the file declares, before the picture is decoded. One side over the box is
    // enough: if the box were 800 by 800, a picture of 900 by 100 would be too large.
    if (glm::any(glm::greaterThan(Sprite::DeclaredSize(bytes), TorrikCTAManager::kPictureBox))) {
      TorrikCTAManager::Instance->KeepAtPopupSize(file);
    } else if (auto sprite = Sprite::FromBytes(std::move(bytes))) {
      image.sprite = std::move(sprite);
    }
  } catch (const FileError& error) {
    Log::Warning(error.what());
  }
}

const std::string& CTAPopupState::GetCurrentLink() const {
  // The override wins whenever it is filled in. Reports and OpenLink share this choice, so a
  // report names the link that is opened.
  return _currentCTA->ctaLinkAndroidOverride.empty() ? _currentCTA->ctaLink : _currentCTA->ctaLinkAndroidOverride;
}

void CTAPopupState::ClosePopup() {
  Report(cta_closed, GetCurrentLink(), location());
  Close();
}

void CTAPopupState::OpenLink() {
  Report(cta_link_opened, GetCurrentLink(), location());
  // The popup stays open, so a further press opens the link and is reported again.
  App::TheDesktop().OpenUrl(GetCurrentLink());
}

void CTARatingReviewPopupScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("popupCanvasGroup", popupCanvasGroup);
  f("mainContainerGO", mainContainerGO);
  f("loveDislikeMenuGO", loveDislikeMenuGO);
  f("mainContainerDescriptionGO", mainContainerDescriptionGO);
  f("mainContainerRateUsButtonGO", mainContainerRateUsButtonGO);
  f("mainContainerCloseButton", mainContainerCloseButton);
  f("mainContainerRateUsButton", mainContainerRateUsButton);
  f("loveDislikeMenuCloseButton", loveDislikeMenuCloseButton);
  f("loveDislikeMenuDislikeButton", loveDislikeMenuDislikeButton);
  f("loveDislikeMenuLoveButton", loveDislikeMenuLoveButton);
}

void CTARatingReviewPopupState::OnEnter() {
  BeginShowing(_popup->popupCanvasGroup);
  _popup->mainContainerGO->SetActive(true);
  ShowChoice(false);
  Wire(_popup->mainContainerCloseButton, [this] { OnCloseButtonPressed(); });
  Wire(_popup->loveDislikeMenuCloseButton, [this] { OnCloseButtonPressed(); });
  Wire(_popup->mainContainerRateUsButton, [this] { TransitionToLoveDislikeMenu(); });
  Wire(_popup->loveDislikeMenuLoveButton, [this] { OnLoveButtonPressed(); });
  Wire(_popup->loveDislikeMenuDislikeButton, [this] { OnDislikeButtonPressed(); });
  Report(cta_rating_review_shown, "", results_screen);
  InvitationPopupState::OnEnter();
}

// Swaps the two steps: true shows love or dislike, false the description and the rate button.
// OnEnter passes false, since the previous showing may have ended on the choice.
void CTARatingReviewPopupState::ShowChoice(bool shown) {
  _popup->loveDislikeMenuGO->SetActive(shown);
  _popup->mainContainerDescriptionGO->SetActive(!shown);
  _popup->mainContainerRateUsButtonGO->SetActive(!shown);
}

void CTARatingReviewPopupState::OnCloseButtonPressed() { Finish(cta_rating_review_close_pressed); }

void CTARatingReviewPopupState::OnLoveButtonPressed() {
  Constants::AndroidReviewURL.Open();
  Finish(cta_rating_review_love);
}

void CTARatingReviewPopupState::OnDislikeButtonPressed() {
  App::TheDesktop().OpenUrl("mailto:" + Settings::Text("supportEmail"));
  Finish(cta_rating_review_dislike);
}

void CTARatingReviewPopupState::Finish(FirebaseManager::CTA_EVENT outcome) {
  // Closing, loving and disliking all end here, so each sets the delay, is reported and closes the
  // popup. Only love passes true; the other two count alike.
  TorrikCTAManager::Instance->AddRatingsReviewCTADelay(outcome == cta_rating_review_love);
  Report(outcome, "", results_screen);
  Close();
}

}  // namespace Uvro
