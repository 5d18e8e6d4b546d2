// The records that go with a request for a state, which reads its own with GetParameter. They all live here because
// states of every layer ask for one another. A popup closes itself before it runs a callback, and a callback may be
// empty unless its record says otherwise.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/kinds.h"
#include "engine/engine.h"

namespace Engine {
class Sprite;
}

namespace Uvro {

class EndlessGameScreen;
class InGameScreen;
class Question;
struct ZoneData;

// Runs. An environment is named in capitals: "FOREST", "COASTLINE", "CITY" or "DOCK".

// INGAME; optional
struct InGameStateParameters {
  bool firstTry = false;  // started from the menus, not retried
};

// ENDLESS
struct EndlessStateParameters {
  std::string sceneName;
  std::shared_ptr<ZoneData> zoneData;
  std::string currentEnvironment;
};

// GAME_OVER
struct GameOverStateParams {
  bool isEndless = false;
  std::string sceneName;  // this and the zone: of an endless run only
  std::shared_ptr<ZoneData> zoneData;
  std::string currentEnvironment;
};

// INGAME_PAUSED
struct InGamePauseStateParams {
  Ref<InGameScreen> ingameScreen;
  Action onResume;
};

// ENDLESS_PAUSED
struct EndlessGamePauseStateParams {
  Ref<EndlessGameScreen> endlessScreen;
  std::string sceneName;
  std::shared_ptr<ZoneData> zoneData;
  Action onResume;
  std::string currentEnvironment;
};

// QUESTION_POPUP
struct QuestionPopupParameters {
  Action correctAnswerAction, wrongAnswerAction;
  std::string header;
  std::shared_ptr<Question> question;

  QuestionPopupParameters() = default;
  // Puts the header in capitals.
  QuestionPopupParameters(std::string_view pHeader, std::shared_ptr<Question> pQuestion, Action pCorrect,
                          Action pWrong);
};

// UVRO_POPUP: the offer to keep running for the missing letters
struct UVROPopupParams {
  int lettersCollected = 0;
  Action yesCallback, noCallback;
};

// POWERUP_POPUP
struct PowerupPopupParameters {
  TorrikPowerupType powerupType = TorrikPowerupType::RimuSeed;
  Action callback;
};

// Maps and menus

// LOCATION_VIEW; optional
struct LocationViewParams {
  bool disableInput = false;
  bool endGame = false;  // the game's last level was just won
};

// LOCATION_INFO
struct LocationInfoStateParameters {
  std::string info;
};

// LEVEL_SELECT; optional
struct LevelSelectStateParameters {
  bool comingFromMenus = false;  // from the location map
  bool disableInput = false;
  bool wasEndLevel = false;  // the game's last level was just won
};

// LEVEL_SELECT_INFO
struct LevelInfoPointParameters {
  Action onClose;
};

// ENDLESS_MENU
struct EndlessModeMenuParams {
  Ref<SceneObject> locationViewHeader;  // hidden while the picker shows
};

// NEW_SHOP
struct NewShopStateParams {
  Action callback;  // when the shop closes
};

// SHOP
struct ShopStateParams {
  std::optional<std::map<std::string, std::string>> shopData;  // the cloud's title data
};

// LEADERBOARDS
struct LeaderboardsParams {
  Ref<SceneObject> behindContainer;  // hidden while the boards show; may be absent
  std::string currentEnvironment;
};

// NEWS_POPUP
struct NewsPopupStateParameters {
  std::string text;
  std::string id_str;
};

// Popups. The constructors of the three yes-or-no records put their texts in capitals; set fields to keep the case.

// SIMPLE_POPUP
struct SimplePopupStateParameters {
  Action callback;
  std::string message;
  std::optional<std::string> confirmText;  // without one there is no button, and the popup closes by itself
  float autoCloseAfterSecs = 0;
  bool closeOnBackground = false;

  SimplePopupStateParameters() = default;
  SimplePopupStateParameters(std::string pMessage, std::string pConfirmText, Action pCallback = {},
                             bool pCloseOnBackground = false);
  SimplePopupStateParameters(std::string pMessage, float pCloseAfterSecs, Action pCallback = {});
};

// YES_NO_POPUP
struct YesNoPopupParameters {
  Action callback;  // never empty
  Action noCallback;
  std::string header, message, yesText, noText;

  YesNoPopupParameters() = default;
  YesNoPopupParameters(std::string_view pHeader, std::string_view pMessage, std::string_view pYesText,
                       std::string_view pNoText, Action pCallback, Action pNoCallback = {});
};

// YES_NO_SHOP_POPUP
struct YesNoShopPopupParameters {
  Action callback;  // never empty
  Action noCallback;
  std::string message, headerText, yesText, noText;
  bool showPrice = false;  // instead of the header
  std::shared_ptr<Sprite> sprite;
  int featherCost = 0;

  YesNoShopPopupParameters() = default;
  YesNoShopPopupParameters(std::string_view pMessage, std::string_view pYesText, std::string_view pNoText,
                           bool pShowPrice, std::string_view pHeaderText, std::shared_ptr<Sprite> pSprite,
                           int pFeatherCost, Action pCallback, Action pNoCallback = {});
};

// YES_NO_IAP_STORE_POPUP
struct YesNoIAPStorePopupParameters {
  std::string title;
  std::shared_ptr<Sprite> sprite;
  std::string costUnit;  // goes before the number, and keeps its case: it may be markup
  int costNumber = 0;
  std::string message, yesText, noText;
  Action callback, noCallback;

  YesNoIAPStorePopupParameters() = default;
  YesNoIAPStorePopupParameters(std::string_view pTitle, std::shared_ptr<Sprite> pSprite, std::string pCostUnit,
                               int pCost, std::string_view pMessage, std::string_view pYesText,
                               std::string_view pNoText, Action pCallback, Action pNoCallback = {});
};

// Sharing

NAMED_ENUM(PledgeType, EndOfGame, LevelUnlocked)
NAMED_ENUM(PledgeSocialTarget, Facebook, Instagram, Twitter, Declined)

// TWITTER_PLEDGE
struct TwitterPledgeParameters {
  std::function<void(bool success, PledgeSocialTarget)> pledgeComplete;
  std::string message, message2;
  std::string tweet;
  PledgeType pledgeType = PledgeType::EndOfGame;
  std::shared_ptr<Sprite> image;
};

// SHARE_SCORE: the texts of the card
struct ShareScoreParams {
  std::string environment, distance, feathers, torriks;
};

}  // namespace Uvro
