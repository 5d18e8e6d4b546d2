/*
 * Dresses the hero and keeps the shadow under it. SetSkin settles the model and animator first,
 * then puts on what the appearance manager says is equipped. PositionShadow works apart from that:
 * in each fixed step it casts a ray down and moves the shadow to the hit.
 */
#include "runner/hero/character.h"

#include "data/cosmetics/appearance_manager.h"
#include "data/cosmetics/character_appearance.h"
#include "engine/physics/physics.h"
#include "runner/run_context.h"

namespace Uvro {

void Character::Describe(Fields& f) {
  f("normalSkin", normalSkin);
  f("silverSkin", silverSkin);
  f("goldSkin", goldSkin);
  f("normalAnimator", normalAnimator);
  f("silverAnimator", silverAnimator);
  f("goldAnimator", goldAnimator);
  f("animator", animator);
  f("appearanceSystem", appearanceSystem);
  f("jumpSound", jumpSound);
  f("slideSound", slideSound);
  f("runSound", runSound);
  f("obstacleDeathSound", obstacleDeathSound);
  f("predatorDeathSound", predatorDeathSound);
  f("pitDeathSound", pitDeathSound);
}

// The argument has no name and is not used, so each value gives the same result.
void Character::SetSkin(TorrikSkin) {
  animator = normalAnimator;
  Show(normalSkin, true);
  Show(silverSkin, false);
  Show(goldSkin, false);

  const auto wardrobe = TorrikAppearanceManager::Instance;
  // Without either of these the model stays as it is, undressed but visible, with its animator
  // set.
  if (!appearanceSystem || !wardrobe) return;
  appearanceSystem->TurnOnHair();
  if (wardrobe->AccessoryEquipped()) appearanceSystem->SetAccessory(wardrobe->GetCurrentAccessory());
  if (wardrobe->EyewearEquipped()) appearanceSystem->SetEyewear(wardrobe->GetCurrentEyewear());
  appearanceSystem->SetSkin(wardrobe->GetCurrentSkin());
}

void PositionShadow::Describe(Fields& f) {
  f("character", character);
  f("shadow", shadow);
}

void PositionShadow::OnCreated() { _groundAndWater = LayerMask::Of({"Ground", "GroundObject", "WaterPit"}); }

void PositionShadow::OnFixedStep() {
  // Lifts the shadow 0.05 off the surface, so the two do not share a plane, and shifts it 0.2 back
  // along z.
  constexpr Vec3 kOffset{0, 0.05f, -0.2f};
  constexpr float kRayLength = 100;
  // Starts one unit above the character, so a position level with the ground still finds it. With
  // no hit the shadow stays where it last was.
  if (const auto hit = Physics::Raycast(character->Position() + kUp, -kUp, kRayLength, _groundAndWater)) {
    shadow->SetPosition(hit->point + kOffset);
  }
}

}  // namespace Uvro
