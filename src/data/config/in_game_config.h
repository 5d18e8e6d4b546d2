// The game's tuning, content/config/in_game.json. States reach it through the controller's `config`. Only the
// developer switches change at run time.
#pragma once

#include <memory>
#include <string>

#include "data/cta/cta_config.h"
#include "data/kinds.h"
#include "engine/engine.h"

namespace Engine {
class Sprite;
}

namespace Uvro {

class SegmentContents;

// All off in a release but useFirebase, which the content switches on. The setting "developer.switches" is laid over
// them at start; nothing stores them.
struct DebugSettings : Asset {
  bool skipTutorial = false;
  bool unlockLevels = false;
  bool disableMissions = false;
  bool showFPS = false;
  bool disablePledge = false;
  bool invincible = false;
  bool infiniteRewind = false;
  bool unlockEndlessDock = false;
  bool unlockSkins = false;
  bool autoWin = false;
  bool showPanelNames = false;
  bool unstackPowerups = false;
  bool useFirebase = false;  // remote configuration, and the lifecycle and run events

  void ClearAll();
  void Describe(Fields& f) override;
};

// Texts and pictures of the sharing flows.
struct TwitterConfig : Asset {
  std::string twitterMessage, twitterMessageSecondLine, twitterMessageThirdLine;  // the pledge's three steps
  std::string twitterPost;
  std::string confirmationMessage;
  std::string twitterUnlockLevelMessage, twitterPostToUnlockLevel, unlockConfirmationMessage;
  std::string twitterScoreShareMessage, scoreShareConfirmationMessage;
  std::shared_ptr<Sprite> tweetImageUnlock, tweetImageEndOfGame;
  std::string levelUnlockFacebookPostUrl, endOfGameFacebookPostUrl, shareScoreFacebookPostUrl;
  std::string IOSAppURL, AndroidAppURL;  // from the settings

  std::string GetAppURL() const;  // both store pages, each on a new line
  void Describe(Fields& f) override;
  void OnLoaded() override;
};

struct EndlessRealtimeLadderConfig : Asset {
  int distanceCheck = 0;
  int topPlayerNumber = 0;  // leaderboard entries fetched around the player

  void Describe(Fields& f) override;
};

struct InGameConfig : Asset {
  // Pick-ups
  AssetRef<Template> seedPrefab, seedPrefabNoShadow;
  AssetRef<Template> goldenSeedPrefab, goldenSeedPrefabNoShadow;
  AssetRef<Template> letterPrefab;
  AssetRef<Template> torrikPrefab, torrikPrefabNoShadow;
  AssetRef<Template> lootEggPrefab, lootEggPrefabNoShadow;

  // Special panels
  std::shared_ptr<SegmentContents> outroPanel, chaseTutorial, enemyTutorial;

  // Lanes
  float forestLaneDistance = 0;
  float coastlineLaneDistance = 0;
  float cityLaneDistance = 0;
  float dockLaneDistance = 0;

  // Gameplay
  float magnetRange = 0;
  float magnetSpeed = 0;
  int retriesBeforeUnlockOffer = 0;  // every so many retries the score card offers to skip the level; 0 for never
  int uvroLettersReward = 0;         // feathers for all four letters
  int uvroLetterCheck = 0;           // letters needed for the offer of extra time

  // Performance
  int defaultPoolSize = 0;
  float maxTimeForSegmentInstantiation = 0;  // seconds a frame

  // Information points and menus
  float infoPointTextWaitLetters = 0;
  float infoPointTextWaitPunctuation = 0;
  float infoPointTextWaitStrongPunctuation = 0;
  int zibblePopupFrequencyInHours = 0;
  float globeAutoRotationSpeed = 0;

  // Rewind
  std::string retryPopupMessage;
  int maxSavePoints = 0;
  float rewindDistance = 0;
  float savePointMinDistanceToObstacle = 0;
  float savePointDistanceMinFrequency = 0;

  // The four sub-assets are never null.
  std::shared_ptr<TwitterConfig> twitterConfig = std::make_shared<TwitterConfig>();
  std::shared_ptr<Template> rankEntryPrefab;  // one row of a leaderboard
  std::shared_ptr<EndlessRealtimeLadderConfig> ladderConfig = std::make_shared<EndlessRealtimeLadderConfig>();
  std::shared_ptr<CTAConfig> ctaConfig = std::make_shared<CTAConfig>();
  std::shared_ptr<DebugSettings> debugSettings = std::make_shared<DebugSettings>();
  bool showDebugSettings = false;

  float LaneDistance(Zones environment) const;
  void Describe(Fields& f) override;
  void OnLoaded() override;
};

// The text behind an information marker of the location map.
struct GameText : Asset {
  std::string text;

  void Describe(Fields& f) override { f("text", text); }
};

class TextData : public Component {
 public:
  std::shared_ptr<GameText> data;

  void Describe(Fields& f) override { f("data", data); }
};

}  // namespace Uvro
