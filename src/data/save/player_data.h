// The player record and its file, "save.bin". It never saves by itself: whoever changes it calls Save, and the next
// Create drops whatever was not saved. The record lasts as long as the application.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/save/player_record.h"

namespace Uvro {

class PlayerData : public PlayerRecord {
 public:
  static constexpr char kFileName[] = "save.bin";

  PlayerData();

  static PlayerData& instance();  // holds the defaults, and no file, until the first Create
  // Reads the record from its file, or starts a new one. Throws FileError when a new file cannot be written.
  static void Create();
  static void NewSave();  // resets the progress and saves

  // A file that cannot be read is kept as "save.bin.unreadable", and NewSave follows.
  void Read();
  PlayerDataStructure ReadToSerializable();  // reads as well; a failure gives the defaults and leaves the file
  // Throws FileError, and then the file is as it was. A state that saves on its way in or out calls it through
  // Guarded, so that the rest of its step still runs.
  void Save() const;

  LevelProgress GetLevelProgress(int zone, int level) const;
  // Merges a result, never clearing a flag, and mirrors the table into the save slot. Call Save afterwards.
  void SetLevelProgress(int zone, int level, LevelProgress pProgress, bool pChangeDelta);

  int GetScorePlace(int score) const;
  void InsertScore(int score, std::string name);  // the ten best stay

  void AddCharacter(std::string name) { characters.push_back(std::move(name)); }
  void AddTheme(std::string name) { themes.push_back(std::move(name)); }
  void AddAccessory(std::string name) { characterAccessories.push_back(std::move(name)); }

  std::filesystem::path saveFile;

 private:
  int ReadFile();  // gives the file's version
};

}  // namespace Uvro
