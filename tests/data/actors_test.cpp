/*
 * Plays the game's actors, effects and outfits in a running test app, then checks how the hero's
 * animator moves between its states. The first test relies on TestApp to notice errors while the
 * clips run; the others start from a running hero on the ground, set parameters as the game would,
 * and ask which state is current after some frames.
 */
#include "data/cosmetics/appearance_config.h"
#include "engine/animation/animator.h"
#include "support/test_app.h"

namespace Testing {
namespace {

// A clip finds its objects only when it is first played, so loading the files is not enough.
TEST(Actors, EveryActorEffectAndOutfitPlaysWithoutAnError) {
  TestApp app;
  for (const char* folder : {"actors", "effects"}) {
    for (const std::string& path : Assets::List(folder)) {
      // Takes only templates directly in the folder: "actors/torrik" has one slash and is loaded,
      // while a path one folder deeper has two and is passed over.
      if (std::ranges::count(path, '/') == 1) Instantiate(*Assets::Load<Template>(path));
    }
  }
  const auto catalogue = Assets::Load<Uvro::AppearanceConfigAsset>("config/appearance");
  for (const auto& skin : catalogue->skins) {
    if (skin->additionalSceneObject) Instantiate(*skin->additionalSceneObject);
  }
  for (const auto& items : {catalogue->accessories, catalogue->eyewearItems}) {
    for (const auto& item : items) Instantiate(*item->accessoryPrefab);
  }
  app.RunFor(1);
  // Shows that the loops above really created something, as an empty listing would pass without an
  // error.
  EXPECT_TRUE(FindObject("Propeller"));
}

struct HeroAnimator : testing::Test {
  // The app has to stay declared before the hero, since members are built in this order and
  // Instantiate needs a running app.
  TestApp app;
  Animator& hero = *Instantiate(*Assets::Load<Template>("actors/torrik")).Get<Animator>();

  void SetUp() override {
    hero.Play("torrik_run");
    Move(true, -0.5f);
  }
  void Move(bool grounded, float upSpeed) {
    hero.SetBool("Grounded", grounded);
    hero.SetFloat("UpSpeed", upSpeed);
    app.RunFor(0.2);
  }
  bool In(AnimatorId state) { return hero.CurrentState().shortNameHash == state; }
};

TEST_F(HeroAnimator, AJumpSurvivesTheFramesBeforeItsFirstFixedStepAndEndsInARun) {
  hero.SetTrigger("Jump");
  // Grounded is still true from SetUp during these frames, and must not end the jump at once.
  app.Step(3);
  EXPECT_TRUE(In("torrik_jump"));
  Move(false, -2);
  EXPECT_TRUE(In("torrik_fall"));
  Move(true, -0.5f);
  EXPECT_TRUE(In("torrik_run"));
}

TEST_F(HeroAnimator, ADeathInASlideStaysDownUntilTheRevival) {
  hero.SetBool("Sliding", true);
  app.Step();
  EXPECT_TRUE(In("torrik_slide"));
  hero.SetTrigger("Hit");
  hero.SetBool("Dead", true);
  // A jump asked for while dead must not lead out of the hit state, even after eight seconds.
  hero.SetTrigger("Jump");
  app.RunFor(8);
  EXPECT_TRUE(In("torrik_hit"));
  EXPECT_TRUE(FindObject("Dazed"));

  hero.SetBool("Dead", false);
  hero.Play("torrik_idle");
  app.RunFor(0.5);
  EXPECT_TRUE(In("torrik_idle"));
  EXPECT_FALSE(FindObject("Dazed"));
}

}  // namespace
}  // namespace Testing
