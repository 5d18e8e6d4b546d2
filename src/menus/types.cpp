/*
 * Hands the menus' screens, popups and widgets to the engine's type registry in one call. Register
 * takes each type as a template argument, which is why this one place includes headers from all
 * over the menus. For the title, the store and the information point, the screen is listed and its
 * state class is not. A new type needs both its header above and its own line in the list.
 */
#include "menus/types.h"

#include "engine/core/fields.h"
#include "menus/endless/endless_menu.h"
#include "menus/maps/level_details.h"
#include "menus/maps/level_select.h"
#include "menus/maps/location_view.h"
#include "menus/online/account.h"
#include "menus/online/globe.h"
#include "menus/online/globe_popups.h"
#include "menus/online/leaderboards.h"
#include "menus/overlays/debug_settings.h"
#include "menus/overlays/resource_bar.h"
#include "menus/overlays/settings.h"
#include "menus/popups/confirmation_popups.h"
#include "menus/popups/cta_popups.h"
#include "menus/popups/message_popups.h"
#include "menus/shop/feather_shop.h"
#include "menus/shop/loot_box.h"
#include "menus/shop/old_shop.h"
#include "menus/shop/outfit.h"
#include "menus/shop/store.h"
#include "menus/story/info_point.h"
#include "menus/title/mission_screen.h"
#include "menus/title/title_screen.h"
#include "menus/widgets/animate_even_when_paused.h"
#include "menus/widgets/callout_marker.h"
#include "menus/widgets/highscore_ui.h"
#include "menus/widgets/scene_buttons.h"
#include "menus/widgets/small_widgets.h"
#include "menus/widgets/touch.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterMenusTypes() {
  using Engine::Types::Register;
  // The order ignores case, and a name that begins another one comes first, as Leaderboard does
  // before LeaderboardContainer.
  Register<AlternateImages>();
  Register<AnimateEvenWhenPaused>();
  Register<AnimationEventForwarder>();
  Register<CalloutMarkerUI>();
  Register<CharactersScreen>();
  Register<ComingSoonScreen>();
  Register<CopyTextManager>();
  Register<CreditsScreen>();
  // Stands between Credits and Customize because case is ignored; a plain byte comparison would
  // put CTA ahead of Callout.
  Register<CTAPopupScreen>();
  Register<CTARatingReviewPopupScreen>();
  Register<CustomizeScreen>();
  Register<DebugSettingsScreen>();
  Register<DetectTouchButton>();
  Register<EndlessModeMenuScreen>();
  Register<EndlessPlayButton>();
  Register<EnvironmentButtonHandler>();
  Register<EnvironmentContainer>();
  Register<HideWhenBehindGlobe>();
  Register<HighscoreUI>();
  // YesNoIAPStorePopup comes from the same header but stands near the end, as the order follows
  // type names and not headers.
  Register<IAPStoreScreen>();
  Register<IconStatus>();
  Register<ImageFit>();
  Register<Leaderboard>();
  Register<LeaderboardContainer>();
  Register<LeaderboardsScreen>();
  Register<LevelDetailsScreen>();
  Register<LevelIcon>();
  // The type that LevelInfoPointState asks for through LoadScreen.
  Register<LevelInfoPointScreen>();
  Register<LevelLoader>();
  Register<LevelSelectScreen>();
  Register<LevelSelectZone>();
  Register<LocationButton>();
  Register<LocationInfoScreen>();
  Register<LocationViewScreen>();
  Register<LootBoxPopupScreen>();
  Register<MainMenu>();
  Register<MainMenuScreen>();
  Register<MissionScreen>();
  Register<NewShopAccessoryButton>();
  Register<NewShopBonusProgress>();
  Register<NewShopBuyPowerupButton>();
  Register<NewShopScreen>();
  Register<NewShopSkinButton>();
  Register<NewShopUpgradePowerupButton>();
  Register<NewShopUpgradeProgressBar>();
  Register<NewShopUpgradeProgressBarSegment>();
  // Follows the NewShop names because "newsh" sorts before "newsp" once case is ignored.
  Register<NewsPopupScreen>();
  Register<OpenURL>();
  Register<PlayerDataScreen>();
  Register<PowerupPopupScreen>();
  Register<RankEntry>();
  Register<ResourcesScreen>();
  Register<SettingsScreen>();
  Register<ShopScreen>();
  Register<SimplePopup>();
  Register<SnapSwipe>();
  Register<SphericalCoordinates>();
  Register<StandaloneDonateButton>();
  Register<StartButton>();
  Register<TabManager>();
  Register<TitleScreen>();
  Register<TorrikAppearanceAccessoryButton>();
  Register<TorrikAppearanceSkinButton>();
  Register<UVROPopupScreen>();
  // The yes-no popups here are separate types, so registering one does not cover the others.
  Register<YesNoIAPStorePopup>();
  Register<YesNoPopup>();
  Register<YesNoShopPopup>();
  Register<ZibblePopup>();
}

}  // namespace Uvro
