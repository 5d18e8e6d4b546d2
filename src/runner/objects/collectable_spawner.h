#pragma once

#include "engine/engine.h"
#include "runner/track/pools.h"

namespace Uvro {

NAMED_ENUM(CollectableType, RimuSeed, UVROLetter, Torrik)

// A spawn point. When its panel is laid it may ask the track for the kind of pick-up that has been due longest.
class CollectableSpawner : public Component, public Reusable {
 public:
  bool seed = false, letter = false, torrik = false;  // the kinds allowed here
  bool forceAppear = false;                           // due or not
  bool forceSpawn = false;                            // instead of every other time
  bool forceRimuSeed = false;                         // never a golden one
  bool forceTorrik = false;                           // never the loot egg
  bool forceLetter = false;
  bool skipFirstTimeGrabPopup = false;
  bool shadow = false;
  LayerMask shadowLayer;

  bool IsGrounded() const { return true; }
  void ForceLetterThisTime() { _forcesLetterThisTime = true; }  // until it returns to its pool

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnReturnedToPool() override { _forcesLetterThisTime = false; }

 private:
  struct TypeAndTime {
    CollectableType type;
    double time;
  };

  TypeAndTime LongestDue() const;
  void Spawn(CollectableType type) const;

  bool _forcesLetterThisTime = false;
};

}  // namespace Uvro
