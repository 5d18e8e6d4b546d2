/*
 * Fills a menus controller with the game's states, tying each state class to one GameStates value.
 * The function is handed to the controller class while the types are registered, and works on
 * whichever controller it is then given. No value or class appears twice in the table. Adding a
 * state takes the header of its class, a GameStates value and a row here.
 */
#include "app/states.h"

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
#include "menus/title/title_screen.h"
#include "runs/quiz/question_popup_state.h"
#include "runs/score_card/game_over_state.h"
#include "runs/states/endless_game_state.h"
#include "runs/states/in_game_state.h"
#include "runs/states/pause_states.h"
#include "services/social/pledge_popup.h"
#include "services/social/share_score.h"
#include "shell/start_states.h"

namespace Uvro {

// The states are components of one object, so this is also the order of their steps within a frame.
void AddGameStates(UvroMenusController& controller) {
  using enum GameStates;
  // The template argument names the class and the call's argument the value it is found under.
  // Moving a row changes when that state takes its step, even though its value stays the same.
  controller.AddState<InitState>(INIT);
  // The value and the class have different names here, so a search for one does not find the
  // other.
  controller.AddState<LoadingOSXState>(LOADING_RIR);
  controller.AddState<CharityLogoState>(CHARITY_LOGO);
  controller.AddState<TitleScreenState>(TITLE_SCREEN);
  controller.AddState<MainMenuState>(MAIN_MENU);
  controller.AddState<CreditsState>(CREDITS);
  controller.AddState<LocationViewState>(LOCATION_VIEW);
  controller.AddState<LevelSelectState>(LEVEL_SELECT);
  // The two running games stand ahead of INGAME_PAUSED and ENDLESS_PAUSED, so within a frame they
  // take their steps before the pause states do.
  controller.AddState<InGameState>(INGAME);
  controller.AddState<EndlessGameState>(ENDLESS);
  controller.AddState<EndlessModeMenuState>(ENDLESS_MENU);
  controller.AddState<LeaderboardsState>(LEADERBOARDS);
  controller.AddState<GameOverState>(GAME_OVER);
  controller.AddState<PlayerDataState>(PLAYER_DATA);
  controller.AddState<IAPStoreState>(IAP_STORE);
  controller.AddState<SettingsState>(SETTINGS);
  controller.AddState<ResourcesState>(RESOURCES);
  controller.AddState<CharactersState>(CHARACTERS);
  // SHOP and NEW_SHOP are separate states with classes of their own, so a change to one class does
  // not reach the other by itself.
  controller.AddState<ShopState>(SHOP);
  controller.AddState<DebugSettingsState>(DEBUG_SETTINGS);
  controller.AddState<NewsPopupState>(NEWS_POPUP);
  controller.AddState<ComingSoonPopupState>(COMING_SOON_POPUP);
  controller.AddState<LocationInfoState>(LOCATION_INFO);
  controller.AddState<LevelDetailsState>(LEVEL_DETAILS);
  controller.AddState<LevelInfoPointState>(LEVEL_SELECT_INFO);
  controller.AddState<InGamePauseState>(INGAME_PAUSED);
  controller.AddState<EndlessGamePauseState>(ENDLESS_PAUSED);
  // The shop and the IAP store have yes-or-no popups under their own values further down.
  controller.AddState<YesNoPopupState>(YES_NO_POPUP);
  controller.AddState<SimplePopupState>(SIMPLE_POPUP);
  controller.AddState<CTAPopupState>(CTA_POPUP);
  controller.AddState<UVROPopupState>(UVRO_POPUP);
  controller.AddState<TwitterPledgeState>(TWITTER_PLEDGE);
  controller.AddState<ShareScoreState>(SHARE_SCORE);
  controller.AddState<QuestionPopupState>(QUESTION_POPUP);
  controller.AddState<ZibblePopupState>(ZIBBLE_POPUP);
  controller.AddState<CustomizeState>(CUSTOMIZE);
  controller.AddState<NewShopState>(NEW_SHOP);
  controller.AddState<YesNoShopPopupState>(YES_NO_SHOP_POPUP);
  controller.AddState<PowerupPopupState>(POWERUP_POPUP);
  controller.AddState<CTARatingReviewPopupState>(CTA_RATING_REVIEW_POPUP);
  controller.AddState<YesNoIAPStorePopupState>(YES_NO_IAP_STORE_POPUP);
  controller.AddState<LootBoxPopupState>(LOOT_BOX);
}

}  // namespace Uvro
