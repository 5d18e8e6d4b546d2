/*
 * Plays the shops, the outfit screen and the loot crates through the real menus by tapping
 * widgets, then compares the save slot, the cloud copy and the texts on screen. The fixture starts
 * the game and brings it to the map before the test body runs. Tests set a balance, walk through
 * the screens and answer the questions, and several change prices, balance or ownership while a
 * question is open. The slot tells what was charged or granted, whereas the cloud copy tells what
 * was uploaded. Two tests need no fixture: the table of loot rewards and the material switcher.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <set>

#include "clients/local/stand_in.h"
#include "clients/service.h"
#include "data/cosmetics/appearance_manager.h"
#include "data/cosmetics/material_switchers.h"
#include "data/powerups/powerups.h"
#include "data/resources_board.h"
#include "data/save/save_load_manager.h"
#include "engine/net/web.h"
#include "engine/storage/preferences.h"
#include "menus/popups/confirmation_popups.h"
#include "menus/shop/feather_shop.h"
#include "menus/shop/loot_box.h"
#include "menus/shop/old_shop.h"
#include "menus/shop/outfit.h"
#include "runner/hero/character.h"
#include "runner/track/track_manager.h"
#include "services/cloud/playfab_manager.h"
#include "support/game_app.h"

namespace Testing {
namespace {

using namespace Uvro;
using enum GameStates;
using enum TorrikPowerupType;
using RewardType = LootBoxPopupState::RewardType;
using testing::ElementsAre;

// The constructor body plays to the map, which works because game is already constructed by then.
// The tutorial and the pledge are switched off, so nothing stands between the start and the map.
class Shop : public testing::Test {
 protected:
  Shop() { ReachTheMap(); }

  void ReachTheMap() { game.Play("until LOCATION_VIEW \n wait 2"); }
  void StartALevel() {
    game.Play("tap forest \n until LEVEL_SELECT \n wait 3 \n tap level0 \n tap playButton2 \n until INGAME \n wait 4");
  }
  static UvroMenusController& Menus() { return *UvroMenusController::_instance; }
  static SaveLoadManager& Save() { return *SaveLoadManager::Instance; }
  static TorrikAppearanceManager& Wardrobe() { return *TorrikAppearanceManager::Instance; }
  static bool IsOpen(GameStates state) { return Menus().IsSubstateActive(state); }
  static bool Shows(const std::string& text) { return Drive::Driver::Shows(text); }
  static bool CanTap(const std::string& widget) { return Drive::Driver::CanTap(widget); }
  // Loads the asset that the shop itself works with: a test that changes priceInFeathers through
  // this pointer changes the price the shop asks.
  static SkinPtr Skin(const std::string& name) { return Assets::Load<TorrikSkinAsset>("cosmetics/skins/" + name); }

  // Changes the slot and tells the screens through the message, but uploads nothing, so the cloud
  // copy keeps its earlier balance until a purchase or the like saves.
  static void SetFeathers(int feathers) {
    Save().SetFeatherAmount(feathers);
    resourcesBlackboard().Broadcast<UpdateFeathersAndRimuMsg>();
  }

  // Each after the last one's fade.
  void Tap(std::initializer_list<std::string> widgets) {
    for (const std::string& widget : widgets) game.Play("tap " + widget + "\n wait 0.8");
  }

  // Opens a state directly, without the buttons that lead there. The parameter has to hold the
  // exact type that the state reads.
  void Push(GameStates state, std::any parameter = {}) {
    Menus().PushSubState(state, std::move(parameter));
    game.Play("wait 1");
  }

  // Reads the save back from the back end, so it tells an uploaded change from one made only in
  // the slot. The wait gives the reply time to fill text.
  SaveSlotStructure CloudCopy() {
    std::string text;
    PlayFabManager::Instance->GetPlayerTitleData([&](const auto& result) { text = result.Data.at("save").Value; }, {});
    game.Play("wait 0.5");
    return SaveSlotStructure::FromJson(text);
  }

  // A skin counts with either of its two materials. The head must carry exactly one child, so a
  // hat left over from an earlier choice fails the check, and that child is recognised by the name
  // of the prefab's root.
  static bool Wears(const SceneObject& hero, const SkinPtr& skin, const AccessoryPtr& hat) {
    const auto& material = hero.FindDescendant("Body")->Get<MeshRenderer>()->material;
    const SceneObject& head = *hero.FindDescendant("HeadPivot");
    return (material == skin->material || material == skin->curvedMaterial) && head.ChildCount() == 1 &&
           head.Child(0).name == hat->accessoryPrefab->Root().name;
  }

  GameApp game{R"({"developer": {"switches": {"skipTutorial": true, "disablePledge": true}}})"};
};

TEST_F(Shop, AnOutfitBoughtWithTheLastFeatherIsWornInARunAndKeptAfterARelaunch) {
  // A function and not a pointer, so the hat is loaded again after the relaunch.
  const auto hat = [] { return Assets::Load<TorrikAccessoryAsset>("cosmetics/accessories/party_hat"); };
  // The exact sum of both prices: the second purchase succeeds only if the first took no more than
  // its price, and the balance must end at 0.
  SetFeathers(Skin("cherry")->priceInFeathers + hat()->priceInFeathers);
  Tap({"shopButton", "skinsButton"});
  // Entering the shop is enough to clear the mark for new items.
  EXPECT_FALSE(Save().GetCalloutMark(Constants::CALLOUT_SHOP_NEW_ITEMS));
  EXPECT_FALSE(CanTap("classic") || CanTap("midnight"));
  Tap({"cherry", "yes"});
  EXPECT_TRUE(Shows("PURCHASE SUCCESSFUL!") && Shows("OWNED"));
  // The first yes here puts on the skin just bought. For the hat, one yes buys and the next one
  // wears it.
  Tap({"yes", "returnButton", "accessoriesButton", "party_hat", "yes", "yes", "closeButton"});
  EXPECT_EQ(FindComponent<ResourcesScreen>()->featherCount->text, "0");
  EXPECT_EQ(CloudCopy().currentlyEquippedAccessory, hat()->uniqueId);

  game.Relaunch();
  ReachTheMap();
  EXPECT_EQ(Save().GetFeathers(), 0);
  EXPECT_TRUE(Save().GetHasInventoryItem(Skin("cherry")) && Save().GetHasInventoryItem(hat()));
  // A run builds its own hero, so this shows that the outfit reaches the character on the track
  // and not just the menus.
  StartALevel();
  EXPECT_TRUE(Wears(FindComponent<Character>()->Object(), Skin("cherry"), hat()));
}

TEST_F(Shop, NothingIsSoldThatIsOwnedOrTooDearOrDeclined) {
  const int price = Skin("bluebell")->priceInFeathers;
  Save().SetInventoryItemAsBought(Skin("cherry"));
  // One feather short, so bluebell is refused for its price while cherry is refused because it is
  // owned.
  SetFeathers(price - 1);
  Tap({"shopButton", "skinsButton"});
  for (const char* skin : {"cherry", "bluebell"}) {
    Tap({skin});
    EXPECT_FALSE(IsOpen(YES_NO_SHOP_POPUP)) << skin;
  }
  // Now the price is met exactly and the question does open; declining it must leave both the
  // balance and the ownership alone.
  SetFeathers(price);
  Tap({"bluebell", "no"});
  EXPECT_EQ(Save().GetFeathers(), price);
  EXPECT_FALSE(Save().GetHasInventoryItem(Skin("bluebell")));
}

TEST_F(Shop, TheLastSkinOfAKindBringsItsBonusSkinToTheOutfitScreen) {
  // With two of the four colour skins owned, fern makes three and plum completes the set.
  for (const char* skin : {"cherry", "bluebell"}) Save().SetInventoryItemAsBought(Skin(skin));
  SetFeathers(5000);
  Tap({"shopButton", "skinsButton", "fern", "yes", "no"});
  // The third skin must not bring the bonus message yet.
  EXPECT_FALSE(IsOpen(SIMPLE_POPUP));
  EXPECT_TRUE(Shows("3/4"));
  Tap({"colorBonusSkinButton"});
  EXPECT_TRUE(Shows("you need all the color skins."));
  Tap({"confirm", "plum", "yes", "no"});
  EXPECT_TRUE(Shows("You've obtained a new bonus skin"));
  Tap({"confirm", "colorBonusSkinButton"});
  EXPECT_TRUE(Shows("now available in the Outfit Menu"));
  Tap({"confirm", "closeButton"});

  const SceneObject& mark = FindComponent<ResourcesScreen>()->outfitCalloutMarker->Object();
  EXPECT_TRUE(mark.ActiveSelf());
  // Each question about wearing a new skin was answered with no, so nothing is equipped.
  EXPECT_EQ(Wardrobe().GetCurrentSkin(), nullptr);
  EXPECT_TRUE(CloudCopy().inventorySaves.Get(Skin("plum")->uniqueId));
  Tap({"characterButton", "skinsButton"});
  EXPECT_FALSE(mark.ActiveSelf());
  // Skins that the player does not own cannot be chosen on the outfit screen.
  EXPECT_FALSE(CanTap("gold") || CanTap("prism"));
  // This skin was not bought in the test, so being able to wear it shows that the bonus was
  // granted.
  Tap({"midnight"});
  EXPECT_EQ(Save().GetCurrentlyEquippedSkin(), Skin("midnight")->uniqueId);
}

TEST_F(Shop, TheOutfitScreenDressesItsHeroAndMarksWhatIsWorn) {
  const auto crown = Assets::Load<TorrikAccessoryAsset>("cosmetics/accessories/crown");
  const auto shades = Assets::Load<TorrikAccessoryAsset>("cosmetics/eyewear/shades");
  // Item can hold a skin as well as an accessory, which lets one loop mark assets of both types as
  // bought.
  for (const SaveLoadManager::Item& item : std::vector<SaveLoadManager::Item>{Skin("gold"), crown, shades}) {
    Save().SetInventoryItemAsBought(item);
  }
  // Collects the names of the buttons whose "selected" child is active, so a second mark left
  // behind shows up as an extra name.
  const auto marked = [] {
    std::vector<std::string> names;
    for (const auto* button : FindComponents<TorrikAppearanceButton>()) {
      if (button->Object().FindChild("selected")->ActiveSelf()) names.push_back(button->Object().name);
    }
    return names;
  };
  Tap({"characterButton", "skinsButton"});
  // With no skin equipped yet, the classic one carries the mark.
  EXPECT_THAT(marked(), ElementsAre("classic"));
  Tap({"gold"});
  EXPECT_THAT(marked(), ElementsAre("gold"));
  // The crown is tapped twice on purpose: a second tap must not take it off, as the check of the
  // hero below shows.
  Tap({"returnButton", "accessoriesButton", "crown", "crown", "returnButton", "eyewearButton", "shades"});
  EXPECT_THAT(marked(), ElementsAre("shades"));
  EXPECT_EQ(Wardrobe().GetCurrentEyewear(), shades);
  EXPECT_TRUE(Wears(FindComponent<CustomizeScreen>()->torrikAppearance->Object(), Skin("gold"), crown));
}

// A cloud copy or the cloud's prices may land while a question is open: Yes then weighs the price against the
// balance as they stand.
TEST_F(Shop, AQuestionThatTheFeathersNoLongerCoverSellsNothing) {
  TorrikPowerupManager::Instance->DeserializeConfig(R"({"powerups": [
      {"powerupType": "OneUp", "priceInFeathersForPurchasing": 77, "levelSeconds": [2, 3], "levelCostInFeathers": [111, 222]}]})");
  const SkinPtr cherry = Skin("cherry");
  const int price = cherry->priceInFeathers;
  // The balance in the cloud before any refusal, compared at the end, since a refused purchase
  // must not upload the lowered feathers.
  const int uploaded = CloudCopy().feathers;
  // Answers yes, expects the refusal in place of the question and the balance untouched, then
  // closes the message so that the next case can start.
  const auto refused = [this](int feathers) {
    Tap({"yes"});
    EXPECT_TRUE(Shows("Not enough feathers."));
    EXPECT_FALSE(IsOpen(YES_NO_SHOP_POPUP) || IsOpen(LOOT_BOX));
    EXPECT_EQ(Save().GetFeathers(), feathers);
    Tap({"confirm"});
  };

  SetFeathers(price);
  Tap({"shopButton", "skinsButton", "cherry"});
  // The question opened while the feathers sufficed; only the answer finds one missing.
  SetFeathers(price - 1);
  refused(price - 1);
  SetFeathers(price);
  Tap({"cherry"});
  // The other way to fall short: the balance stays and the price rises by one. It is put back
  // afterwards, because the asset is shared with the shop.
  cherry->priceInFeathers = price + 1;
  refused(price);
  cherry->priceInFeathers = price;
  EXPECT_FALSE(Save().GetHasInventoryItem(cherry));

  Tap({"returnButton", "powerupsButton", "buyOneUpButton"});
  // The same one-feather gap for a unit at 77 and for the first upgrade at 111.
  SetFeathers(76);
  refused(76);
  SetFeathers(111);
  Tap({"upgradeOneUpButton"});
  SetFeathers(110);
  refused(110);
  EXPECT_EQ(Save().GetPowerupAmount(OneUp), 0);
  EXPECT_EQ(Save().GetPowerUpLevel(OneUp), 0);

  SetFeathers(500);
  // A crate costs 500, so 499 is again one short at the moment of the answer.
  Tap({"closeButton", "iapStoreButton", "lootCrateBuyButton"});
  SetFeathers(499);
  refused(499);
  EXPECT_EQ(CloudCopy().feathers, uploaded) << "nothing was uploaded";
}

// The copy that lands may also own what is asked for: Yes then charges nothing, and the shop shows it as owned.
TEST_F(Shop, AQuestionForWhatACloudCopyBroughtSellsNothing) {
  TorrikPowerupManager::Instance->DeserializeConfig(R"({"powerups": [
      {"powerupType": "OneUp", "priceInFeathersForPurchasing": 77, "levelSeconds": [2, 3], "levelCostInFeathers": [111, 222]}]})");
  const SkinPtr cherry = Skin("cherry");
  // Enough for two skins and, with 333 = 111 + 222, for both upgrades, so a refusal can't be put
  // down to a lack of feathers and a wrong charge would show in the balance.
  const int feathers = 2 * cherry->priceInFeathers + 333;
  SetFeathers(feathers);
  SaveSlotStructure copy = CloudCopy();
  // The copy brings the same balance as the slot, so landing it changes ownership only.
  copy.feathers = feathers;
  // Writes the altered copy to the cloud while the question is open and then has the game download
  // it. The waits let the upload finish before the download begins, and the download before the
  // answer.
  const auto landWhileAsked = [&](const std::string& widget) {
    Tap({widget});
    ASSERT_TRUE(IsOpen(YES_NO_SHOP_POPUP)) << widget;
    PlayFabManager::Instance->SetPlayerTitleData({{"save", copy.ToJson()}}, {}, {});
    game.Play("wait 0.5");
    Save().GetSaveFromPlayfab();
    game.Play("wait 0.5");
    Tap({"yes"});
    EXPECT_EQ(Save().GetFeathers(), feathers) << widget;
    // Neither a renewed question nor a message may be left open: the request is simply dropped.
    EXPECT_FALSE(IsOpen(YES_NO_SHOP_POPUP) || IsOpen(SIMPLE_POPUP)) << widget;
  };

  Tap({"shopButton", "skinsButton"});
  copy.inventorySaves[cherry->uniqueId] = true;
  landWhileAsked("cherry");
  EXPECT_TRUE(Save().GetHasInventoryItem(cherry));
  // The purchase did not go through, so the button has to learn from the landed copy that the skin
  // is owned.
  const auto buttons = FindComponents<NewShopSkinButton>();
  const auto button = std::ranges::find(buttons, "cherry", [](const auto* found) { return found->Object().name; });
  ASSERT_NE(button, buttons.end());
  EXPECT_TRUE((*button)->Object().FindDescendant("owned")->ActiveInHierarchy());

  Tap({"returnButton", "powerupsButton"});
  // The question was for the step from level 0 to 1, and the copy already has level 1. Going by
  // the level at the time of the answer would sell level 2.
  copy.powerupLevels[OneUp] = 1;
  landWhileAsked("upgradeOneUpButton");
  EXPECT_EQ(Save().GetPowerUpLevel(OneUp), 1) << "the level asked for, and not the next";
  EXPECT_EQ(CloudCopy().feathers, feathers);
}

// The cloud's prices may land while a question is open: Yes to the price shown then sells nothing, and the question
// comes again with the new price, which the next Yes pays.
TEST_F(Shop, AQuestionWhosePriceTheCloudChangedIsAskedAgain) {
  // The doubled braces are fmt's way to write single ones; only the two bare pairs take the unit
  // price and the first upgrade's cost.
  const auto powerups = [](int unit, int upgrade) {
    TorrikPowerupManager::Instance->DeserializeConfig(fmt::format(
        R"({{"powerups": [{{"powerupType": "OneUp", "priceInFeathersForPurchasing": {}, "levelSeconds": [2, 3],
            "levelCostInFeathers": [{}, 222]}}]}})",
        unit, upgrade));
  };
  powerups(77, 111);
  const SkinPtr cherry = Skin("cherry");
  // The popup is closed at this point, so it is found only with inactive objects included.
  const YesNoShopPopup& popup = *FindComponent<YesNoShopPopup>(Inactive::Include);
  const int feathers = 5000;
  SetFeathers(feathers);
  int paid = 0;
  // Opens the question at the price before, lets land change it, and answers twice: the first yes
  // must charge nothing and bring the new price, the second pays it. What was spent adds up in
  // paid across the calls.
  const auto askedAgain = [&](const std::string& widget, int before, int after, const std::function<void()>& land) {
    Tap({widget});
    ASSERT_TRUE(IsOpen(YES_NO_SHOP_POPUP)) << widget;
    EXPECT_EQ(popup.featherPriceText->text, std::to_string(before)) << widget;
    land();
    Tap({"yes"});
    EXPECT_EQ(Save().GetFeathers(), feathers - paid) << widget << ": nothing is charged for the old price";
    ASSERT_TRUE(IsOpen(YES_NO_SHOP_POPUP)) << widget;
    EXPECT_EQ(popup.featherPriceText->text, std::to_string(after)) << widget;
    EXPECT_TRUE(popup.featherCostGO->ActiveInHierarchy() && Shows(std::to_string(after))) << widget;
    Tap({"yes"});
    paid += after;
    EXPECT_EQ(Save().GetFeathers(), feathers - paid) << widget;
  };

  Tap({"shopButton", "skinsButton"});
  // Takes 1234 from the 5000. The calls below add 88 and 99, so 1421 are spent in the end and 3579
  // remain.
  askedAgain("cherry", cherry->priceInFeathers, 1234, [] { Wardrobe().RefreshPrices(R"({"CHERRY_SKIN_ID": 1234})"); });
  EXPECT_TRUE(Save().GetHasInventoryItem(cherry));
  // The no declines to wear the new skin, which frees the way back to the power-ups.
  Tap({"no", "returnButton", "powerupsButton"});
  askedAgain("buyOneUpButton", 77, 88, [&] { powerups(88, 111); });
  EXPECT_EQ(Save().GetPowerupAmount(OneUp), 1);
  // The unit price stays at 88 in the new table, so only the cost of the upgrade in question
  // changes.
  askedAgain("upgradeOneUpButton", 111, 99, [&] { powerups(88, 99); });
  EXPECT_EQ(Save().GetPowerUpLevel(OneUp), 1);
  EXPECT_EQ(CloudCopy().feathers, feathers - paid);

  // A new price that the feathers no longer cover is not asked for.
  SetFeathers(150);
  // 150 feathers cover the 88 asked, but not the 200 that lands, so the message appears in place
  // of a new question.
  Tap({"buyOneUpButton"});
  powerups(200, 222);
  Tap({"yes"});
  EXPECT_EQ(Save().GetFeathers(), 150);
  EXPECT_FALSE(IsOpen(YES_NO_SHOP_POPUP));
  EXPECT_TRUE(IsOpen(SIMPLE_POPUP) && Shows("Not enough feathers."));
}

// Title data whose prices would give feathers away: each keeps its earlier price, which the shop asks and takes.
TEST_F(Shop, TitleDataPricesBelowNothingAreRefused) {
  // The values of title data are strings, so the nested tables are JSON written as text. Two of
  // them hold negative prices.
  const Json title = {{"goldTorrikPrice", "25000"},
                      {"silverTorrikPrice", "10000"},
                      {"rimuX1Price", "70"},
                      {"rimuX3Price", "150"},
                      {"appearancePrices", R"({"PARTY_HAT_ID": -1000})"},
                      {"powerupInformation", R"({"powerups": [
          {"powerupType": "OneUp", "priceInFeathersForPurchasing": -120, "levelCostInFeathers": [-200, 300]},
          {"powerupType": "RimuSeed", "priceInFeathersForPurchasing": 60, "levelCostInFeathers": [140]}]})"},
                      {"ctaConfiguration", R"({"version": 0})"}};
  // The reply is copied into the handler, which belongs to a game that outlives the locals of this
  // test.
  Web::Route(std::string(Clients::kStandInAddress) + "/Client/GetTitleData", [title](const WebRequest&) {
    return WebReply{.status = 200, .body = Json{{"code", 200}, {"data", {{"Data", title}}}}.dump()};
  });
  // Coming back to the map fetches the title data again, now from the route above.
  game.Play("tap forest \n until LEVEL_SELECT \n wait 3 \n tap backButton \n until LOCATION_VIEW \n wait 2");
  EXPECT_EQ(game.log.Count("Kept the earlier price"), 2) << "one for each title data";

  const YesNoShopPopup& popup = *FindComponent<YesNoShopPopup>(Inactive::Include);
  const int feathers = 1000;
  SetFeathers(feathers);
  int paid = 0;
  const auto buy = [&](const std::string& widget, int price) {
    Tap({widget});
    ASSERT_TRUE(IsOpen(YES_NO_SHOP_POPUP)) << widget;
    EXPECT_EQ(popup.featherPriceText->text, std::to_string(price)) << widget;
    Tap({"yes"});
    // The sum grows inside the comparison, so each purchase is checked against everything spent so
    // far: 450, 570, 770 and at last 830 of the 1000.
    EXPECT_EQ(Save().GetFeathers(), feathers - (paid += price)) << widget;
  };
  Tap({"shopButton", "accessoriesButton"});
  EXPECT_FALSE(Shows("-1000"));
  buy("party_hat", 450);
  Tap({"no", "returnButton", "powerupsButton"});
  // The entry asked for -120 and the earlier price is 120, so a price that merely lost its sign
  // would look the same here; the count of log lines above shows that the entry was refused.
  buy("buyOneUpButton", 120);
  buy("upgradeOneUpButton", 200);
  // This type's entry holds no negative price, and the bad entry beside it does not keep it from
  // being sold at 60.
  buy("buyRimuButton", 60);
}

// Title data whose durations are out of range keeps each such power-up's earlier configuration, and of a type given
// again and again the first entry counts, with its table cut to the ten levels that the shop shows.
TEST_F(Shop, TitleDataDurationsOutOfRangeAreRefused) {
  std::string costs;
  // The comma goes in front of all but the first cost, which keeps the list of 100,000 entries
  // valid JSON.
  for (int level = 0; level < 100'000; ++level) costs += level ? ",5" : "5";
  std::string powerups =
      R"({"powerups": [{"powerupType": "OneUp", "priceInFeathersForPurchasing": 1, "baseSeconds": -100},
      {"powerupType": "RimuSeed", "baseSeconds": 4, "levelSeconds": [2147483647]},
      {"powerupType": "PoroporoSeed", "priceInFeathersForPurchasing": 90, "baseSeconds": 6, "levelCostInFeathers": [)" +
      costs + "]}";
  // A thousand more entries of a type already given, priced at 1 so that the price shown later
  // tells which entry was used.
  for (int entry = 0; entry < 1000; ++entry)
    powerups += R"(, {"powerupType": "PoroporoSeed", "priceInFeathersForPurchasing": 1})";
  const Json title = {{"goldTorrikPrice", "25000"},
                      {"silverTorrikPrice", "10000"},
                      {"rimuX1Price", "70"},
                      {"rimuX3Price", "150"},
                      {"appearancePrices", "{}"},
                      {"powerupInformation", powerups + "]}"},
                      {"ctaConfiguration", R"({"version": 0})"}};
  Web::Route(std::string(Clients::kStandInAddress) + "/Client/GetTitleData", [title](const WebRequest&) {
    return WebReply{.status = 200, .body = Json{{"code", 200}, {"data", {{"Data", title}}}}.dump()};
  });
  game.Play("tap forest \n until LEVEL_SELECT \n wait 3 \n tap backButton \n until LOCATION_VIEW \n wait 2");
  // The one more is RimuSeed, whose level duration is the largest 32-bit integer, while OneUp has
  // a negative base.
  EXPECT_EQ(game.log.Count("Kept the earlier durations of OneUp and 1 more"), 1);
  EXPECT_EQ(game.log.Count("1000 entries of the title data \"powerupInformation\" are left out"), 1);

  const YesNoShopPopup& popup = *FindComponent<YesNoShopPopup>(Inactive::Include);
  // Nine upgrades bring the type to level 9 of the ten kept, one step below the top.
  for (int level = 0; level < 9; ++level) Save().UpgradePowerUpLevel(PoroporoSeed);
  SetFeathers(1000);
  Tap({"shopButton", "powerupsButton"});
  EXPECT_FALSE(Shows("Lasts -100 seconds") || Shows("Lasts 2147483647 seconds"));
  EXPECT_TRUE(Shows("Lasts 15 seconds") && Shows("Lasts 8 seconds")) << "the earlier OneUp and RimuSeed";
  EXPECT_TRUE(Shows("90%"));
  Tap({"upgradePoroporoButton"});
  ASSERT_TRUE(IsOpen(YES_NO_SHOP_POPUP));
  // The last step still costs the 5 of the table; after it the shop offers no further level,
  // although the list went on.
  EXPECT_EQ(popup.featherPriceText->text, "5");
  Tap({"yes"});
  EXPECT_TRUE(Shows("100%"));
  EXPECT_FALSE(CanTap("upgradePoroporoButton")) << "the tenth level is the top";
  Tap({"buyPoroporoButton"});
  EXPECT_EQ(popup.featherPriceText->text, "90") << "the first entry of the type";
}

TEST_F(Shop, PowerupsAreBoughtAndUpgradedToTheTopOfTheirTable) {
  TorrikPowerupManager::Instance->DeserializeConfig(R"({"powerups": [
      {"powerupType": "OneUp", "priceInFeathersForPurchasing": 77, "levelSeconds": [2, 3], "levelCostInFeathers": [111, 222]}]})");
  // The exact cost of one unit and both upgrades, 410 in all, so the balance must end at 0.
  SetFeathers(77 + 111 + 222);
  Tap({"shopButton", "closeButton", "shopButton", "powerupsButton"});
  // The configuration names OneUp alone, and types without an entry are not offered.
  for (const char* missing : {"buyRimuButton", "upgradeRimuButton", "buyPoroporoButton", "upgradePoroporoButton"}) {
    EXPECT_FALSE(CanTap(missing)) << missing;
  }

  Tap({"buyOneUpButton", "yes", "upgradeOneUpButton", "yes"});
  // Level 1 reads 10% although this table has just two levels, and the next step asks for its
  // second cost. The top level reads 100%.
  EXPECT_TRUE(Shows("10%") && Shows("222"));
  Tap({"upgradeOneUpButton", "yes"});
  EXPECT_TRUE(Shows("100%"));
  EXPECT_FALSE(CanTap("upgradeOneUpButton"));
  const SaveSlotStructure copy = CloudCopy();
  EXPECT_EQ(copy.feathers, 0);
  EXPECT_EQ(copy.powerupSaves.Get(OneUp), 1);
  EXPECT_EQ(copy.powerupLevels.Get(OneUp), 2);
}

TEST_F(Shop, EachPurchaseIsReportedOnce) {
  // Shared with the handler by value, because the route can outlive this test's locals.
  const auto reports = std::make_shared<std::vector<std::string>>();
  Web::Route(std::string(Clients::kStandInAddress) + "/mp/collect", [=](const WebRequest& request) {
    reports->push_back(request.body);
    return WebReply{.status = 200};
  });
  SetFeathers(5000);
  // The skin is bought but not worn, while the shades are also put on, so that the expected report
  // below can take their id from the wardrobe.
  Tap({"shopButton", "skinsButton", "cherry", "yes", "no", "returnButton", "eyewearButton", "shades", "yes", "yes"});
  Tap({"returnButton", "powerupsButton", "buyRimuButton", "yes", "upgradeOneUpButton", "yes"});
  Tap({"iapStoreButton", "lootCrateBuyButton", "yes"});

  const auto report = [](const std::string& id, const std::string& product) {
    // The quotes around the product keep a longer name that merely contains it from matching.
    return testing::AllOf(testing::HasSubstr(id), testing::HasSubstr('"' + product + '"'));
  };
  // Checks order as well as number: a purchase reported twice or an extra report fails.
  EXPECT_THAT(*reports,
              ElementsAre(report("Torrik_Skin_Purchase", "CHERRY_SKIN_ID"),
                          report("Torrik_Accessory_Purchase", Wardrobe().GetCurrentEyewear()->uniqueId),
                          report("Torrik_Powerup_Purchase", "Single_RimuSeed"),
                          report("Torrik_Powerup_Upgrade", "OneUp_1"), report("Lootcrate_Purchase", "lootcrate_1")));
}

TEST_F(Shop, ACrateGrantsWhatItsEggShowedAndOnlyAtContinue) {
  const LootBoxPopupScreen& box = *FindComponent<LootBoxPopupScreen>();
  // In the order of the reward pictures.
  const auto holdings = [] {
    return std::vector{Save().GetFeathers(), Save().GetPowerupAmount(RimuSeed), Save().GetPowerupAmount(OneUp),
                       Save().GetPowerupAmount(PoroporoSeed)};
  };
  Tap({"iapStoreButton"});
  std::set<size_t> seen;
  // The reward is drawn at random, so crates are opened until all four kinds have come up, with 60
  // as the limit.
  for (int crate = 0; crate < 60 && seen.size() < 4; ++crate) {
    SetFeathers(500);
    Tap({"lootCrateBuyButton", "yes"});
    // Taken after paying: the 500 feathers are gone, and the reward is added to these numbers.
    auto expected = holdings();
    ASSERT_EQ(expected[0], 0);
    game.Play("tap openButton \n wait 3");
    ASSERT_FALSE(CanTap("continueButton") || CanTap("openButton"));
    // The egg has opened, yet nothing is granted until Continue, which cannot be tapped at this
    // moment.
    ASSERT_EQ(holdings(), expected);

    // Turns the picture on screen into its position in the list. A picture that is not in the list
    // gives a position past the end, and at() below then throws.
    const auto kind =
        static_cast<size_t>(std::ranges::find(box.rewardSprites, box.rewardSprite->sprite) - box.rewardSprites.begin());
    seen.insert(kind);
    // The first character of the text stands before the number and is dropped for the conversion.
    expected.at(kind) += std::stoi(box.rewardAmountText->Shown().substr(1));
    Tap({"continueButton"});
    ASSERT_EQ(holdings(), expected);
  }
  EXPECT_EQ(seen.size(), 4u);
  // The units from the crates have to reach the cloud and not only the slot.
  EXPECT_EQ(CloudCopy().powerupSaves.Get(OneUp), Save().GetPowerupAmount(OneUp));
  game.Play("key Escape");
  EXPECT_FALSE(IsOpen(IAP_STORE));
}

TEST_F(Shop, ACrateNeedsFeathersAndAConnection) {
  // One feather below the price of a crate, so this refusal comes from the balance and the next
  // one from the connection.
  SetFeathers(499);
  Tap({"iapStoreButton", "lootCrateBuyButton"});
  EXPECT_TRUE(Shows("Not enough feathers."));
  SetFeathers(500);
  Clients::Local::StopStandIn();
  // Gives the game time to notice that the back end is gone.
  game.Play("wait 25");
  Tap({"confirm", "lootCrateBuyButton", "yes"});
  EXPECT_TRUE(Shows("You need internet to buy a loot crate."));
  EXPECT_FALSE(IsOpen(LOOT_BOX));
  // The refusal comes before the charge, so the full price is still there.
  EXPECT_EQ(Save().GetFeathers(), 500);
}

TEST_F(Shop, AnEggFromARunOpensAboveTheScoreCard) {
  StartALevel();
  // Marks the egg as picked up without steering the hero to one.
  FindComponent<TrackManager>()->SetLootEggGrabbed();
  game.Play("until GAME_OVER 200 \n until LOOT_BOX \n tap openButton \n wait 4 \n tap continueButton \n wait 3");
  EXPECT_FALSE(IsOpen(LOOT_BOX));
  EXPECT_TRUE(CanTap("homeButton"));
}

TEST(LootEgg, TheDrawPicksTheRewardAndItsAmounts) {
  struct Case {
    float draw;
    RewardType type;
    std::set<int> amounts;
  };
  // From 150 to 750 in steps of 50, which makes thirteen amounts.
  const std::set feathers{150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750};
  // The draws sit at the edges of the ranges, and an upper bound belongs to the lower range: 20
  // still gives feathers and 20.0001 gives RimuSeed, just as 80 gives OneUp and 80.001 PoroPoro.
  const Case cases[] = {{0.01f, RewardType::Jackpot, {1'000'000}}, {0.011f, RewardType::Feathers, feathers},
                        {20, RewardType::Feathers, feathers},      {20.0001f, RewardType::RimuSeed, {2, 3}},
                        {55, RewardType::RimuSeed, {2, 3}},        {80, RewardType::OneUp, {1, 2}},
                        {80.001f, RewardType::PoroPoro, {1}}};
  const TestApp app;
  for (const auto& [draw, type, amounts] : cases) {
    std::set<int> drawn;
    // The set has to equal the expected one, so an amount that is missing fails as much as a wrong
    // one. With thirteen equally likely amounts, 400 draws practically never miss one.
    for (int i = 0; i < 400; ++i) drawn.insert(LootBoxPopupState::RewardFor(draw).amount);
    EXPECT_EQ(LootBoxPopupState::RewardFor(draw).type, type) << draw;
    EXPECT_EQ(drawn, amounts) << draw;
  }
}

TEST_F(Shop, TheOldShopSellsAtTheCloudsPricesAndGivesTheSettingsBack) {
  SetFeathers(10);
  // The prices are handed over as strings, the way title data delivers them.
  Push(SHOP, ShopStateParams{{{{"goldTorrikPrice", "900"}, {"silverTorrikPrice", "800"}, {"rimuX1Price", "30"}}}});
  EXPECT_FALSE(IsOpen(SETTINGS) || CanTap("characterButton"));
  Tap({"goldTorrikButton"});
  EXPECT_TRUE(Shows("NOT ENOUGH FEATHERS"));
  // 900 for the gold one and 30 for the seed, so both purchases together use up the balance.
  SetFeathers(930);
  Tap({"confirm", "goldTorrikButton", "confirm", "rimuSeedBundle", "confirm"});
  EXPECT_TRUE(Shows("+1"));
  EXPECT_FALSE(CanTap("goldTorrikButton"));
  EXPECT_EQ(Save().GetFeathers(), 0);
  EXPECT_EQ(Save().GetPowerupAmount(RimuSeed), 1);
  // This shop records the gold one in the preferences, and the total spent there has to match the
  // 930 taken.
  EXPECT_EQ(Preferences::GetInt(Constants::HasGoldTorrik), 1);
  EXPECT_EQ(Preferences::GetInt(Constants::TotalFeathersSpent), 930);
  Tap({"closeButton"});
  // Closing brings back the settings that were hidden while the shop was open.
  EXPECT_TRUE(IsOpen(SETTINGS) && FindComponent<ResourcesScreen>()->pointer->ActiveSelf());
}

TEST_F(Shop, TheOldShopFallsBackOnThePricesThatTheCharactersScreenCaches) {
  Preferences::DeleteKey(Constants::SavedGoldTorrikCost);
  Preferences::SetInt(Constants::SavedRimuCost, 12345);
  // A negative number and a word are no usable prices, and the price of rimu is not given at all,
  // so its cached 12345 has to be shown.
  Push(SHOP, ShopStateParams{{{{"goldTorrikPrice", "-5"}, {"silverTorrikPrice", "free"}}}});
  EXPECT_TRUE(Shows("20000") && Shows("12345"));
  Tap({"closeButton"});
  Push(CHARACTERS);
  Tap({"goldTorrikButton", "closeButton"});
  EXPECT_TRUE(IsOpen(SETTINGS));
  // Opened without prices this time, so what it shows comes from the cache that the characters
  // screen has just rewritten, and 12345 is gone.
  Push(SHOP);
  EXPECT_TRUE(Shows("25000") && !Shows("12345"));
}

TEST_F(Shop, TheCharactersScreenChecksTheSkinsOwnedAndEveryOneWhileSkinsAreUnlocked) {
  // A reference into the live configuration, so changing a switch takes effect the next time the
  // screen is opened.
  DebugSettings& switches = *Menus().config->debugSettings;
  ASSERT_FALSE(switches.unlockSkins) << "the game ships with the switch off";
  const CharactersScreen& screen = *FindComponent<CharactersScreen>(Inactive::Include);
  const auto owned = [&] {
    std::vector<bool> checks;
    for (const auto& [check, background] : {std::pair{screen.normalTorrikCheck, screen.normalTorrikBackground},
                                            {screen.silverTorrikCheck, screen.silverTorrikBackground},
                                            {screen.goldTorrikCheck, screen.goldTorrikBackground}}) {
      // The background has to agree with the check: the locked picture appears exactly where the
      // check is missing.
      EXPECT_EQ(background->sprite, check->ActiveSelf() ? screen.unselectedSprite : screen.lockedSprite);
      checks.push_back(check->ActiveSelf());
    }
    return checks;
  };
  Preferences::SetInt(Constants::HasSilverTorrik, 1);
  Push(CHARACTERS);
  // The normal one needs no record, silver has one from the preferences, and gold is missing.
  EXPECT_THAT(owned(), ElementsAre(true, true, false));
  Tap({"closeButton"});
  switches.unlockSkins = true;
  Push(CHARACTERS);
  EXPECT_THAT(owned(), ElementsAre(true, true, true));
  Tap({"closeButton"});
  switches.unlockSkins = false;
  // The switch changes what the screen shows and leaves the record of ownership alone.
  EXPECT_EQ(Preferences::GetInt(Constants::HasGoldTorrik), 0) << "nothing is granted";
}

TEST(MaterialSwitcher, AClipEventRepaintsOnlyTheMetalItNames) {
  GameApp game;
  SceneObject& model = game.Load(R"([{"TorrikMaterialHack": {
      "secondaryGoldMaterial": {"shine": 0.5}, "goldRenderers": ["Gold"], "silverRenderers": ["Silver"]},
      "children": [{"name": "Gold", "MeshRenderer": {}}, {"name": "Silver", "MeshRenderer": {}}]}])");
  // The event's text names the method and its argument, as an animation clip would send it.
  SendAnimationEvent(model, "SetSecondaryMaterial GOLD");
  const auto& gold = model.Child(0).Get<MeshRenderer>()->material;
  EXPECT_EQ(gold->shine, 0.5f);
  // The renderer carries the shine of the configured material but is a different object, so later
  // changes to the renderer's material do not touch the configured one.
  EXPECT_NE(gold, model.Get<TorrikMaterialHack>()->secondaryGoldMaterial);
  // The silver renderer had no material and must still have none after an event for gold.
  EXPECT_EQ(model.Child(1).Get<MeshRenderer>()->material, nullptr);
}

}  // namespace
}  // namespace Testing
