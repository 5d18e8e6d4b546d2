// What is known of a player's progress, as "save.bin" holds it and the save slot mirrors it.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace Uvro {

struct LevelProgress {
  bool missionCompleted = false;
  bool uvroLettersCompleted = false;
  bool infoRead = false;

  bool operator==(const LevelProgress&) const = default;
};

// By zone-list index, then level index. Rows differ in length; what lies beyond them is not started.
using LevelTable = std::vector<std::vector<LevelProgress>>;

// What the last level played newly completed. The level maps play it back as their unlock animations.
struct LastLevelPlayedDelta {
  int zone = 0;
  int level = 0;
  bool missionCompleted = false;
  bool uvroLettersCompleted = false;
  bool sentToLocationView = false;  // not in "save.bin"

  bool operator==(const LastLevelPlayedDelta&) const = default;
};

struct HighscoreEntry {
  std::string name;
  int score = 0;

  // Negative when this entry comes first, which the higher score does.
  int CompareTo(const HighscoreEntry& other) const { return (other.score > score) - (other.score < score); }
  bool operator==(const HighscoreEntry&) const = default;
};

struct PlayerRecord {
  static constexpr int s_Version = 13;
  static constexpr float kVolumeNotSet = std::numeric_limits<float>::lowest();

  int coins = 0;  // feathers ever picked up; the balance is in the save slot
  std::vector<std::string> characters;
  int usedCharacter = 0;
  std::vector<std::string> characterAccessories;
  int usedAccessory = -1;  // not in "save.bin"
  std::vector<std::string> themes;
  int usedTheme = 0;
  int premium = 0;
  std::vector<HighscoreEntry> highscores;  // best first
  LevelTable levelsProgress;
  std::string previousName;
  bool licenceAccepted = false;
  float masterVolume = kVolumeNotSet;  // decibels
  float musicVolume = kVolumeNotSet;
  float masterSFXVolume = kVolumeNotSet;
  int ftueLevel = 0;
  bool tutorialDone = false;
  bool madePledge = false;
  bool madeUnlockPledge = false;
  LastLevelPlayedDelta lastLevelPlayedDelta;
  bool chaseTutorialDone = false;
  bool enemyTutorialDone = false;

  bool operator==(const PlayerRecord&) const = default;
};

// The save slot's mirror of the record. Nothing reads it back.
struct PlayerDataStructure : PlayerRecord {
  int saveFileVersion = s_Version;
};

}  // namespace Uvro
