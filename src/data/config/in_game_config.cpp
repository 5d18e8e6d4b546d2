/*
 * Ties the members of the tuning assets to the names they go by in the content, and completes the
 * assets once they are read. Each Describe hands a Fields list pairs of name and member, and
 * ClearAll walks such a list to reach the switches without naming them. The OnLoaded methods do
 * what a list cannot: one copies the store addresses from the settings, the other refuses a
 * configuration that lacks a sub-asset. LaneDistance picks the tuning value that belongs to an
 * environment.
 */
#include "data/config/in_game_config.h"

#include "data/constants.h"
#include "data/track/segment_contents.h"
#include "engine/ui/sprite.h"

namespace Uvro {

// Works on what Describe lists, so a switch added there is reset here as well, and one left out of
// it would keep its value. useFirebase is on the list and loses the value that the content gave
// it.
void DebugSettings::ClearAll() {
  const Fields switches = Fields::Of(*this);
  for (const Field& field : switches.All()) field.type->reset(field.value);
}

void DebugSettings::Describe(Fields& f) {
  f("skipTutorial", skipTutorial);
  f("unlockLevels", unlockLevels);
  f("disableMissions", disableMissions);
  f("showFPS", showFPS);
  f("disablePledge", disablePledge);
  f("invincible", invincible);
  f("infiniteRewind", infiniteRewind);
  f("unlockEndlessDock", unlockEndlessDock);
  f("unlockSkins", unlockSkins);
  f("autoWin", autoWin);
  f("showPanelNames", showPanelNames);
  f("unstackPowerups", unstackPowerups);
  f("useFirebase", useFirebase);
}

// The leading line break lets the result follow straight on a message. Addresses A and B give a
// break, A, a break and B; before OnLoaded has run both are empty and two bare breaks remain.
std::string TwitterConfig::GetAppURL() const { return "\n" + IOSAppURL + "\n" + AndroidAppURL; }

void TwitterConfig::Describe(Fields& f) {
  f("twitterMessage", twitterMessage);
  f("twitterMessageSecondLine", twitterMessageSecondLine);
  f("twitterMessageThirdLine", twitterMessageThirdLine);
  f("twitterPost", twitterPost);
  f("confirmationMessage", confirmationMessage);
  f("twitterUnlockLevelMessage", twitterUnlockLevelMessage);
  f("twitterPostToUnlockLevel", twitterPostToUnlockLevel);
  f("unlockConfirmationMessage", unlockConfirmationMessage);
  f("twitterScoreShareMessage", twitterScoreShareMessage);
  f("scoreShareConfirmationMessage", scoreShareConfirmationMessage);
  f("tweetImageUnlock", tweetImageUnlock);
  f("tweetImageEndOfGame", tweetImageEndOfGame);
  f("levelUnlockFacebookPostUrl", levelUnlockFacebookPostUrl);
  f("endOfGameFacebookPostUrl", endOfGameFacebookPostUrl);
  f("shareScoreFacebookPostUrl", shareScoreFacebookPostUrl);
}

// IOSAppURL and AndroidAppURL are missing from Describe because they come from here. They are
// copies, so a later change of the settings does not reach them.
void TwitterConfig::OnLoaded() {
  IOSAppURL = Constants::IOSReviewURL.Address();
  AndroidAppURL = Constants::AndroidReviewURL.Address();
}

void EndlessRealtimeLadderConfig::Describe(Fields& f) {
  f("distanceCheck", distanceCheck);
  f("topPlayerNumber", topPlayerNumber);
}

float InGameConfig::LaneDistance(Zones environment) const {
  switch (environment) {
    case Zones::FOREST: return forestLaneDistance;
    case Zones::COASTLINE: return coastlineLaneDistance;
    case Zones::CITY: return cityLaneDistance;
    case Zones::DOCK: return dockLaneDistance;
  }
  // Reached by a Zones value that has no case above. It throws rather than return a distance that
  // nobody tuned; a new environment needs a member, a case and an entry in Describe.
  throw std::out_of_range("There is no environment " + EnumName(environment));
}

void InGameConfig::Describe(Fields& f) {
  f("seedPrefab", seedPrefab);
  f("seedPrefabNoShadow", seedPrefabNoShadow);
  f("goldenSeedPrefab", goldenSeedPrefab);
  f("goldenSeedPrefabNoShadow", goldenSeedPrefabNoShadow);
  f("letterPrefab", letterPrefab);
  f("torrikPrefab", torrikPrefab);
  f("torrikPrefabNoShadow", torrikPrefabNoShadow);
  f("lootEggPrefab", lootEggPrefab);
  f("lootEggPrefabNoShadow", lootEggPrefabNoShadow);
  f("outroPanel", outroPanel);
  f("chaseTutorial", chaseTutorial);
  f("enemyTutorial", enemyTutorial);
  f("forestLaneDistance", forestLaneDistance);
  f("coastlineLaneDistance", coastlineLaneDistance);
  f("cityLaneDistance", cityLaneDistance);
  f("dockLaneDistance", dockLaneDistance);
  f("magnetRange", magnetRange);
  f("magnetSpeed", magnetSpeed);
  f("retriesBeforeUnlockOffer", retriesBeforeUnlockOffer);
  f("uvroLettersReward", uvroLettersReward);
  f("uvroLetterCheck", uvroLetterCheck);
  f("defaultPoolSize", defaultPoolSize);
  f("maxTimeForSegmentInstantiation", maxTimeForSegmentInstantiation);
  f("infoPointTextWaitLetters", infoPointTextWaitLetters);
  f("infoPointTextWaitPunctuation", infoPointTextWaitPunctuation);
  f("infoPointTextWaitStrongPunctuation", infoPointTextWaitStrongPunctuation);
  f("zibblePopupFrequencyInHours", zibblePopupFrequencyInHours);
  f("globeAutoRotationSpeed", globeAutoRotationSpeed);
  f("retryPopupMessage", retryPopupMessage);
  f("maxSavePoints", maxSavePoints);
  f("rewindDistance", rewindDistance);
  f("savePointMinDistanceToObstacle", savePointMinDistanceToObstacle);
  f("savePointDistanceMinFrequency", savePointDistanceMinFrequency);
  f("twitterConfig", twitterConfig);
  f("rankEntryPrefab", rankEntryPrefab);
  f("ladderConfig", ladderConfig);
  f("ctaConfig", ctaConfig);
  f("debugSettings", debugSettings);
  f("showDebugSettings", showDebugSettings);
}

void InGameConfig::OnLoaded() {
  // Each of the four starts out as a default object, so a null here was put there later. Throwing
  // now lets the code that follows dereference them unchecked. rankEntryPrefab is not tested and
  // may be null.
  if (!twitterConfig || !ladderConfig || !ctaConfig || !debugSettings) {
    throw ContentError(Path() + ": twitterConfig, ladderConfig, ctaConfig and debugSettings cannot be null");
  }
}

}  // namespace Uvro
