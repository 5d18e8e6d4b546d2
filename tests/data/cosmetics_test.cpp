/*
 * Checks how skins, accessories and eyewear are owned, equipped, priced and put on a model, using
 * a small catalogue held in a string. The fixture loads that catalogue as a scene and steps the
 * app, after which the tests reach the manager through its static Instance. What a test buys or
 * equips goes through the manager or the save slot, and is read back from them or from the model's
 * child objects. A test that restarts the app has to call Start again before it touches the
 * manager.
 */
#include "data/cosmetics/appearance_manager.h"
#include "data/cosmetics/character_appearance.h"
#include "data_app.h"
#include "engine/render/mesh_renderer.h"

namespace Uvro {
namespace {

// The tests lean on a few details here. The id hat belongs to a skin and to an accessory, so a
// lookup has to say which kind it means. Of the two Rainbow skins dawn is free from the start and
// dusk has to be bought, and prize depends on that kind.
constexpr char kWardrobe[] = R"([{"name": "Wardrobe", "TorrikAppearanceManager": {"_config": {
  "baseSkin": {"uniqueId": "base", "material": {}, "curvedMaterial": {}},
  "skins": [
    {"uniqueId": "dawn", "skinType": "Rainbow", "unlockedByDefault": true},
    {"uniqueId": "dusk", "skinType": "Rainbow", "curvedMaterial": {}, "additionalSceneObject": {"name": "Cape"}},
    {"uniqueId": "prize", "skinType": "Bonus", "unlockCriteria": "Rainbow"},
    {"uniqueId": "hat", "skinType": "Color", "priceInFeathers": 1}],
  "accessories": [{"uniqueId": "hat", "hideHair": true, "accessoryPrefab": {"name": "Hat", "position": [1, 2, 3]}}],
  "eyewearItems": [{"uniqueId": "specs", "useEyePivotInsteadOfHead": true, "accessoryPrefab": {"name": "Specs"}}]
}}}])";

struct CosmeticsTest : testing::Test {
  SlotApp app;

  CosmeticsTest() { Start(); }
  void Start() {
    app.Load(kWardrobe, "Wardrobe");
    app.Step();
  }
  static TorrikAppearanceManager& Wardrobe() { return *TorrikAppearanceManager::Instance; }
};

TEST_F(CosmeticsTest, ABonusSkinComesWithBuyingEverySkinOfItsKind) {
  const SkinPtr prize = Wardrobe().GetSkinById("prize");
  Slot().SetInventoryItemAsBought(Wardrobe().GetSkinById("dusk"));
  EXPECT_FALSE(Wardrobe().GetConfig()->OwnsSkin(prize)) << "a skin that is merely free does not count";
  // The free dawn and the bought dusk. The prize would be the third.
  EXPECT_EQ(Wardrobe().GetOwnedSkins().size(), 2u);
  Slot().SetInventoryItemAsBought(Wardrobe().GetSkinById("dawn"));
  EXPECT_EQ(Wardrobe().GetOwnedSkins().back(), prize);
  EXPECT_TRUE(Wardrobe().GetOwnedAccessories().empty());
}

TEST_F(CosmeticsTest, TheOutfitIsRestoredWithoutWhatTheCatalogueHasLost) {
  Wardrobe().EquipSkin("dusk");
  Wardrobe().EquipEyewear("specs");
  // Made by hand and equipped as an object, since a lookup in the catalogue could not find the id
  // crown.
  const auto discontinued = std::make_shared<TorrikAccessoryAsset>();
  discontinued->uniqueId = "crown";
  Wardrobe().EquipAccessory(discontinued);
  app.Restart();
  Start();
  EXPECT_EQ(Wardrobe().GetCurrentSkin()->uniqueId, "dusk");
  EXPECT_TRUE(Wardrobe().EyewearEquipped());
  EXPECT_FALSE(Wardrobe().AccessoryEquipped());
  EXPECT_EQ(Slot().GetCurrentlyEquippedAccessory(), "");
}

TEST_F(CosmeticsTest, ACloudPriceGoesToOneItemAndABadListToNone) {
  // The accessory hat takes the 20 while the skin hat stays at its 1, and an id that no item has
  // is passed over.
  Wardrobe().RefreshPrices(R"({"hat": 20, "dusk": 30, "unknown": 40})");
  // The first text is cut off and the other two are not records. The prices of the good list
  // before them still stand below.
  for (const char* bad : {"{", "[5]", "5"}) EXPECT_THROW(Wardrobe().RefreshPrices(bad), ContentError) << bad;
  EXPECT_EQ(Wardrobe().GetAccessoryById("hat")->priceInFeathers, 20);
  EXPECT_EQ(Wardrobe().GetSkinById("hat")->priceInFeathers, 1);
  EXPECT_EQ(Wardrobe().GetSkinById("dusk")->priceInFeathers, 30);
}

// Below 0 a price would give feathers away. Each such price, or one that is no whole number or too large, keeps the
// item's earlier price, and one warning tells of them all.
TEST_F(CosmeticsTest, ACloudPriceThatIsNoPriceKeepsTheEarlierOne) {
  Wardrobe().RefreshPrices(R"({"hat": 20, "dusk": 30, "specs": 40})");
  for (const char* bad : {"-1000", "-1", "1e12", "2147483648", "99999999999999999999", "1.5", R"("abc")", R"("7")",
                          "null", "true", "[1]", "{}"}) {
    const int warnings = app.log.Count("Kept the earlier");
    // The bad value stands beside a good 31 for dusk, which has to be taken all the same.
    Wardrobe().RefreshPrices(fmt::format(R"({{"hat": {0}, "dusk": 31, "specs": {0}, "unknown": {0}}})", bad));
    EXPECT_EQ(Wardrobe().GetAccessoryById("hat")->priceInFeathers, 20) << bad;
    EXPECT_EQ(Wardrobe().GetEyewearById("specs")->priceInFeathers, 40) << bad;
    EXPECT_EQ(Wardrobe().GetSkinById("dusk")->priceInFeathers, 31) << bad;
    EXPECT_EQ(app.log.Count("Kept the earlier"), warnings + 1) << bad;
  }
  // One warning for each of the 12 bad values. It names hat and counts specs as the 1 more, while
  // unknown, which has no item, is not counted.
  EXPECT_EQ(app.log.Count("Kept the earlier prices of hat and 1 more, as the title data \"appearancePrices\" holds "
                          "no whole number of feathers from 0 up for them"),
            12);
  // Both ends of the range are prices: 0, and the largest 32-bit int.
  Wardrobe().RefreshPrices(R"({"hat": 0, "specs": 2147483647, "dusk": -5})");
  EXPECT_EQ(Wardrobe().GetAccessoryById("hat")->priceInFeathers, 0);
  EXPECT_EQ(Wardrobe().GetEyewearById("specs")->priceInFeathers, 2147483647);
  EXPECT_EQ(app.log.Count("Kept the earlier price of dusk, as"), 1);
}

TEST_F(CosmeticsTest, AModelPutsOnTheOutfitAndTakesItOffAgain) {
  Wardrobe().EquipSkin("dusk");
  Wardrobe().EquipAccessory("hat");
  Wardrobe().EquipEyewear("specs");
  SceneObject& hero = app.Load(R"([{"name": "Hero", "MeshRenderer": {},
    "CharacterAppearanceSystem": {"_headTransform": "Head", "_eyeTransform": "Eyes", "_hairTransform": "Hair",
      "_additionalObjectParent": "Back", "_skinRenderers": ["."], "_initializeVisualsAutomatically": true,
      "_overrideCurvedMaterial": true},
    "children": [{"name": "Head"}, {"name": "Eyes"}, {"name": "Hair"}, {"name": "Back"}]}])");
  app.Step();
  // These references turn false once their objects are gone, which the check after the outfit is
  // taken off relies on.
  const Ref<SceneObject> hat = hero.FindChild("Head/Hat"), cape = hero.FindChild("Back/Cape");
  ASSERT_TRUE(hat && cape && hero.FindChild("Eyes/Specs"));
  // The prefab's own position of 1, 2, 3 gives way to the pivot's.
  EXPECT_EQ(hat->LocalPosition(), Vec3(0));
  EXPECT_FALSE(hero.FindChild("Hair")->ActiveSelf());
  EXPECT_EQ(hero.Get<MeshRenderer>()->material, Wardrobe().GetCurrentSkin()->curvedMaterial);

  Wardrobe().EquipSkin("");
  Wardrobe().UnequipAccessory();
  hero.Get<CharacterAppearanceSystem>()->RefreshAppearance();
  app.Step();
  EXPECT_FALSE(hat || cape);
  // The eyewear was not taken off, so the refresh has to leave one pair there and not add a
  // second.
  EXPECT_EQ(hero.FindChild("Eyes")->ChildCount(), 1);
  EXPECT_TRUE(hero.FindChild("Hair")->ActiveSelf());
  EXPECT_EQ(hero.Get<MeshRenderer>()->material, Wardrobe().GetBaseSkin()->curvedMaterial);
}

TEST_F(CosmeticsTest, TheRainbowsValuesFallInTurnAndStartAgain) {
  app.WriteContent("rainbow.json", "{}");
  app.Load(R"([{"name": "Rainbow", "RainbowSkinAnimatorScript":
    {"_rainbowSkinMaterial": "rainbow", "_propertyNames": ["a", "b", "c"], "_timePerTransition": 1}}])");
  const auto material = Assets::Load<Material>("rainbow");
  // Each value takes 1 second to fall from 2 to -2. After 1.5 seconds a is down, b is half way at
  // 0 and c has not begun.
  app.RunFor(1.5);
  EXPECT_EQ(material->GetFloat("a"), -2);
  EXPECT_NEAR(material->GetFloat("b"), 0, 0.2);
  EXPECT_EQ(material->GetFloat("c"), 2);
  // At 3.5 seconds the round of three is over, so a is half way down again and b is back at 2.
  app.RunFor(2);
  EXPECT_NEAR(material->GetFloat("a"), 0, 0.4);
  EXPECT_EQ(material->GetFloat("b"), 2);
}

}  // namespace
}  // namespace Uvro
