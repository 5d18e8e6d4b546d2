// Preference keys, default prices, ids and web pages that several parts of the game share.
#pragma once

#include <array>
#include <string>

namespace Utilities {

// A web page whose address is a setting: `Constants::PrivacyURL.Open()`.
struct WebPage {
  const char* setting;

  std::string Address() const;
  void Open() const;  // in the player's browser
};

namespace Constants {

// Preference keys
inline constexpr char DisplayName[] = "DISPLAY_NAME";
inline constexpr char FirstPurchase[] = "FIRST_PURCHASE";
inline constexpr char GameComplete[] = "GAME_COMPLETE";
inline constexpr char TorrikSkin[] = "TORRIK_SKIN";
inline constexpr char AllUvroStars[] = "ALL_UVRO_STARS";
inline constexpr char CheckedAllUvroStars[] = "CHECKED_ALL_UVRO_STARS";
inline constexpr char TotalFeathersCollected[] = "FEATHERS_COLLECTED";
inline constexpr char TotalFeathersSpent[] = "FEATHERS_SPENT";
inline constexpr char Torriks[] = "TORRIKS";
inline constexpr char SfxStatus[] = "SFX_STATUS";
inline constexpr char MusicStatus[] = "MUSIC_STATUS";
inline constexpr char HasGoldTorrik[] = "HAS_GOLD_TORRIK";
inline constexpr char HasSilverTorrik[] = "HAS_SILVER_TORRIK";

// The level-map scene of each zone-list index. Each name is also the preference that says the map was opened.
inline constexpr std::array SceneNames = {"UI_LevelSelect_Forest", "UI_LevelSelect_Forest", "UI_LevelSelect_Coastline",
                                          "UI_LevelSelect_City"};

// The old shop's prices: the preferences that cache the cloud's, and what holds without them
inline constexpr char SavedGoldTorrikCost[] = "GOLD_TORRIK_COST";
inline constexpr char SavedSilverTorrikCost[] = "SILVER_TORRIK_COST";
inline constexpr char SavedRimuCost[] = "RIMU_COST";
inline constexpr char SavedRimu3XCost[] = "RIMU_3X_COST";
inline constexpr int DefaultGoldTorrikCost = 25000;
inline constexpr int DefaultSilverTorrikCost = 10000;
inline constexpr int DefaultRimuCost = 70;
inline constexpr int DefaultRimu3XCost = 150;

// Endless statistics; the environment follows in capitals
inline constexpr char DistanceLeaderboard[] = "DISTANCE_LEADERBOARD_";
inline constexpr char FeatherLeaderboard[] = "FEATHERS_LEADERBOARD_";
inline constexpr char TorriksLeaderboard[] = "TORRIKS_LEADERBOARD_";

// Preferences of the call-to-action rules
inline constexpr char CTAIndex[] = "CTA_INDEX";
inline constexpr char CurrentWins[] = "CURRENT_WINS";
inline constexpr char CurrentLosses[] = "CURRENT_LOSSES";
inline constexpr char TotalPlays[] = "TOTAL_PLAYS";
inline constexpr char TimesAppOpened[] = "EVERY_APP_OPEN";
inline constexpr char DateFirstOpened[] = "FIRST_DAY_OPENED";
inline constexpr char CTAEnabled[] = "CTA_ENABLED";

// Callout marks of the save slot
inline constexpr char CALLOUT_DONATE_CTA[] = "DONATE_CTA";
inline constexpr char CALLOUT_SHOP_NEW_ITEMS[] = "SHOP_NEW_ITEMS";
inline constexpr char CALLOUT_ENDLESS[] = "ENDLESS";
inline constexpr char CALLOUT_UNAPPLIED_OUTFIT[] = "UNAPPLIED_OUTFIT";
// No badge shows this mark. It is in the slot so that it is written, and uploaded, together with the payment.
inline constexpr char UNOPENED_CRATE[] = "UNOPENED_CRATE";

// Keys of the protected credential storage
inline constexpr char CRED_E[] = "CRED_E";
inline constexpr char CRED_P[] = "CRED_P";

// Web pages. The desktop game uses the Android ones.
inline constexpr WebPage AndroidTosURL{"webPages.androidTos"};
inline constexpr WebPage IOSTosURL{"webPages.iosTos"};
inline constexpr WebPage AndroidDonateURL{"webPages.androidDonate"};
inline constexpr WebPage IOSDonateURL{"webPages.iosDonate"};
inline constexpr WebPage AndroidReviewURL{"webPages.androidStore"};
inline constexpr WebPage IOSReviewURL{"webPages.iosStore"};
inline constexpr WebPage WebsiteURL{"webPages.story"};
inline constexpr WebPage PrivacyURL{"webPages.privacy"};
inline constexpr WebPage GameURL{"webPages.game"};
inline constexpr WebPage OtherGameURL{"webPages.otherGame"};
inline constexpr WebPage AboutURL{"webPages.about"};
inline constexpr WebPage SocialURL{"webPages.social"};  // the Trust's page on a social network

}  // namespace Constants
}  // namespace Utilities

namespace Uvro {
namespace Constants = Utilities::Constants;
}
