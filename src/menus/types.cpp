#include "menus/types.h"

#include "engine/core/fields.h"
#include "menus/overlays/debug_settings.h"
#include "menus/overlays/resource_bar.h"
#include "menus/overlays/settings.h"
#include "menus/popups/confirmation_popups.h"
#include "menus/popups/cta_popups.h"
#include "menus/popups/message_popups.h"
#include "menus/title/title_screen.h"
#include "menus/widgets/animate_even_when_paused.h"
#include "menus/widgets/callout_marker.h"
#include "menus/widgets/highscore_ui.h"
#include "menus/widgets/touch.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterMenusTypes() {
  using Engine::Types::Register;
  Register<AnimateEvenWhenPaused>();
  Register<CalloutMarkerUI>();
  Register<CreditsScreen>();
  Register<CTAPopupScreen>();
  Register<CTARatingReviewPopupScreen>();
  Register<DebugSettingsScreen>();
  Register<DetectTouchButton>();
  Register<HighscoreUI>();
  Register<PowerupPopupScreen>();
  Register<ResourcesScreen>();
  Register<SettingsScreen>();
  Register<SimplePopup>();
  Register<TitleScreen>();
  Register<UVROPopupScreen>();
  Register<YesNoPopup>();
  Register<YesNoShopPopup>();
}

}  // namespace Uvro
