/*
 * Fills and wires the popups that open from the globe. On entry each state here sets up its screen
 * and buttons first and then hands over to PopupState. The news popup shows a cleaned post with a
 * button to the full one; the other opens a game's page and closes itself.
 */
#include "menus/online/globe_popups.h"

#include <unicode/regex.h>

#include "data/constants.h"
#include "engine/backends/desktop.h"
#include "engine/core/settings.h"
#include "engine/storage/preferences.h"
#include "shell/state_parameters.h"

namespace Uvro {

void NewsPopupScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("newsText", newsText);
  f("moreButton", moreButton);
}

// Only the ends are trimmed, so "Kiwi #bird seen" keeps two spaces in the middle. A hashtag ends
// at the first character that is no word character: "#te-reo" leaves "-reo".
std::string NewsPopupState::WithoutLinksAndHashtags(std::string_view post) {
  const auto text = icu::UnicodeString::fromUTF8({post.data(), static_cast<int32_t>(post.size())});
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to `text` without copying it, so that string has to outlive it.
  icu::RegexMatcher unwanted(uR"(https?://\S*|#\w+)", text, 0, status);
  std::string shown;
  unwanted.replaceAll(u"", status).trim().toUTF8String(shown);
  return shown;
}

void NewsPopupState::OnEnter() {
  _newsSc->newsText->text.clear();
  const auto post = GetParameter<NewsPopupStateParameters>();
  _newsSc->newsText->text = WithoutLinksAndHashtags(post.text);
  // The id comes from outside, and anything but digits could lead to another page.
  _newsSc->moreButton->interactable =
      !post.id_str.empty() && post.id_str.find_first_not_of("0123456789") == std::string::npos;
  // The id is copied into the handler, because `post` is gone by the time of a click.
  Wire(_newsSc->moreButton,
       [id = post.id_str] { App::TheDesktop().OpenUrl(Settings::Text("twitter.webAddress") + "/i/web/status/" + id); });
  PopupState::OnEnter();
}

void ZibblePopup::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("zibbleButton", zibbleButton);
  f("bigCloseButton", bigCloseButton);
}

void ZibblePopupState::OnEnter() {
  PlayPopupSound();
  Wire(_popup->zibbleButton, [this] { OpenLink(); });
  // Takes the same way out as the back button.
  Wire(_popup->bigCloseButton, [this] { OnBackButtonPressed(); });
  PopupState::OnEnter();
}

void ZibblePopupState::OpenLink() {
  Preferences::SetInt("zibble_visited", 1);
  Constants::OtherGameURL.Open();
  Close();
}

void ComingSoonScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("text", text);
}

}  // namespace Uvro
