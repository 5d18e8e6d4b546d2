/*
 * Shows the chosen level's missions on a card and leads from there into the run, on the last level
 * by way of a pledge. OnEnter takes the zone and level from the controller, so both must be set
 * before this state is pushed. Play either goes on at once or pushes the pledge overlay, whose
 * answer comes back through OnPledgeComplete. A failed pledge leaves the card up for another try;
 * the other answers lead to ContinueAfterPledge.
 */
#include "menus/maps/level_details.h"

#include <algorithm>

#include "data/save/player_data.h"
#include "engine/ui/text.h"
#include "runner/missions/level_mission.h"
#include "shell/common/audio_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {

void LevelDetailsScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("title", title);
  f("playButton2", playButton2);
  f("playButton3", playButton3);
  f("missions2", missions2);
  f("missions3", missions3);
  f("uvroMission2", uvroMission2);
  f("uvroMission3", uvroMission3);
  f("MissionLayout2", MissionLayout2);
  f("MissionLayout3", MissionLayout3);
  f("extraContainer", extraContainer);
  f("backButton2", backButton2);
  f("backButton3", backButton3);
  f("zonePicture", zonePicture);
  f("levelCaption", levelCaption);
  f("missionIcons", missionIcons);
}

void LevelDetailsState::OnEnter() {
  const UvroMenusController& controller = UvroController();
  // at() throws for a zone or level that is not in the list, before anything on the card has
  // changed.
  const LevelDefinition& level =
      *controller.zoneList->zones.at(controller.currentZone)->levels.at(controller.currentLevel);
  PopupState::OnEnter();
  const LevelProgress progress =
      PlayerData::instance().GetLevelProgress(controller.currentZone, controller.currentLevel);

  MissionList missions;
  for (const MissionDefinition& definition : {level.mission1, level.mission2, level.mission3}) {
    // A definition that yields no mission is passed over, so the rows follow this list and not the
    // numbers of the definitions.
    if (auto mission = Mission::GetMission(definition)) missions.push_back(std::move(mission));
  }

  const LevelDetailsScreen& screen = *_detailsSc;
  // Fewer than three missions take the other layout. With one mission, row 0 of missions2 is
  // filled and the rows after it are hidden.
  const bool three = missions.size() == 3;
  screen.MissionLayout2->SetActive(!three);
  screen.MissionLayout3->SetActive(three);
  const auto& rows = three ? screen.missions3 : screen.missions2;
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i]->SetActive(i < missions.size());  // a spare row would still show the mission of another level
    if (i >= missions.size()) continue;
    rows[i]->ShowInfo(*missions[i], progress);
    // at() throws for a type that has no entry in missionIcons, so a new mission type needs an
    // icon there.
    rows[i]->Object().FindDescendant("icon")->Get<Image>()->sprite = screen.missionIcons.at(missions[i]->Type());
  }
  (three ? screen.uvroMission3 : screen.uvroMission2)->ShowInfo(progress);
  Wire(three ? screen.playButton3 : screen.playButton2, [this] { Play(); });
  Wire(three ? screen.backButton3 : screen.backButton2, [this] { OnBackButtonPressed(); });
  screen.extraContainer->SetActive(true);
  ShowWhichLevel();
}

void LevelDetailsState::ShowWhichLevel() {
  const UvroMenusController& controller = UvroController();
  const auto& levels = controller.zoneList->zones[controller.currentZone]->levels;
  // Counts the playable levels up to and including the current one. With an information point at
  // index 1 and currentLevel 3, the entries 0, 2 and 3 count, and the caption reads LEVEL 3.
  // OnEnter has already checked both indexes.
  const auto number = std::count_if(levels.begin(), levels.begin() + controller.currentLevel + 1,
                                    [](const auto& entry) { return !entry->IsInfoPoint(); });
  _detailsSc->levelCaption->text = fmt::format("LEVEL {}", number);
  // Zones count from 1, the pictures from 0.
  _detailsSc->zonePicture->ChangeImage(controller.currentZone - 1);
}

void LevelDetailsState::Play() {
  const InGameConfig& config = *UvroController().config;
  if (PlayerData::instance().madePledge || config.debugSettings->disablePledge || !IsGameLastLevel() ||
      !Helpers::InternetAvailable()) {
    return ContinueAfterPledge();
  }
  const TwitterConfig& texts = *config.twitterConfig;
  TwitterPledgeParameters pledge;
  // The callback may hold this, since a state lives as long as its machine.
  pledge.pledgeComplete = [this](bool success, PledgeSocialTarget target) { OnPledgeComplete(success, target); };
  pledge.message = texts.twitterMessage;
  pledge.message2 = texts.twitterMessageSecondLine;
  pledge.tweet = texts.twitterPost + " " + texts.GetAppURL();
  pledge.pledgeType = PledgeType::EndOfGame;
  pledge.image = texts.tweetImageEndOfGame;
  UvroController().PushSubState(GameStates::TWITTER_PLEDGE, std::move(pledge));
}

void LevelDetailsState::OnPledgeComplete(bool success, PledgeSocialTarget target) {
  const bool declined = target == PledgeSocialTarget::Declined;
  // This returns before madePledge is set, so the next press on play offers the pledge again.
  if (!declined && !success) {
    return UvroController().PushSubState(GameStates::SIMPLE_POPUP,
                                         SimplePopupStateParameters("Error Pledging! Please Try Again", "CLOSE"));
  }
  // Declining counts as an answer too, so Play does not ask a second time.
  PlayerData::instance().madePledge = true;
  Guarded("saving", [] { PlayerData::instance().Save(); });
  if (declined) return ContinueAfterPledge();

  AudioManager::Instance()->PlayAudio(AudioClips::TwitterPledge);
  const std::string& thanks = UvroController().config->twitterConfig->confirmationMessage;
  // The run starts from the popup's callback and not from here, which leaves time to read the
  // thanks.
  UvroController().PushSubState(GameStates::SIMPLE_POPUP,
                                SimplePopupStateParameters(thanks, "CLOSE", [this] { ContinueAfterPledge(); }));
}

void LevelDetailsState::ContinueAfterPledge() {
  UvroController().ChangeState(GameStates::INGAME, InGameStateParameters{.firstTry = true});
  Close();
}

}  // namespace Uvro
