// The game's sounds and music by id. content/resources/Utils/AudioManager.json gives each its clips.
#pragma once

#include "engine/core/named_enum.h"

namespace Uvro {

// Names every sound effect and music track that code and content can ask for. The enums keep their
// names at run time: ParseEnum turns the `sound` text of a control or the name of an animation
// event into an id, and EnumName writes ids into the log. Renaming an entry, even to correct its
// spelling, therefore breaks content that uses the old text.
NAMED_ENUM(AudioClips, TorrikJump, TorrikHit, TorrikObstacleDeath, TorrikPredatorDeath, TorrikPitDeath, TorrikSlide,
           CoinSound, UIGenericClick, UIBack, UIAccept, UIPopup, UISwipe, UIToggle, GlobeSwipe, GlobeExpand, Clouds,
           Rubber, MinorFanfare, MajorFanfare, Failure, CollectedSeed1, CollectedSeed2, CollectedSeed3,
           CollectedTorrik1, CollectedTorrik2, CollectedTorrik3, TorrikRun, CollectedLetter, CollecteAllLetters, RatRun,
           RatSqueak, RatKO, RatBeat, StoatRun, StoatSqueak, StoatKO, StoatBeat, None, RollingRock, BoomingPowerup,
           TorrikChatter, ForestAmbience, CityAmbience, CoastAmbience, CarEngine, CarHorn, TrainBell, TrainSound,
           TwitterPledge, Stampede, Countdown, LevelUnlocked, LevelUnlockedPerfect, UILocked, UIPowerupUpgrade,
           UISkinAccessoryBought, UIInfoPointRewardCollected, OneUpFinished, PoroporoPowerup, ObstacleSmash1,
           ObstacleSmash2)

NAMED_ENUM(MusicTracks, MainMenu, InGameForest, InGameCity, InGameCoast, PerilIntroForest, PerilIntroCity,
           PerilIntroCoast)

}  // namespace Uvro
