/*
 * Switches one card between its quest and endless layouts and clears its buttons between runs.
 * ShowHeader derives the layout, heading, line and background from a single Header value, so they
 * change together. GameOverState adds its handlers on each entry, so RemoveListeners has to run
 * before the card is used again.
 */
#include "runs/score_card/game_over_screen.h"

#include "engine/audio/audio.h"
#include "engine/ui/camera_picture.h"
#include "engine/ui/text.h"
#include "runs/widgets/feather_animator.h"

namespace Uvro {

void GameOverScreen::ShowHeader(Header header) {
  // Indexed by Header, so the lines must stay in the order of the enum, from kFailed at 0 to
  // kEndless at 3.
  static constexpr const char* kLines[] = {
      "Finish all missions to complete this level",
      "You finished all the missions for this level",
      "You finished all the missions & Collected all the UVRO letters",
      "Try to get to the top score!",
  };
  questLayoutContainer->SetActive(header != kEndless);
  endlessLayoutContainer->SetActive(header == kEndless);
  // The list holds the three quest headings, at 0 to 2. kEndless is 3 and matches none of them,
  // which switches them all off.
  for (size_t i = 0; i < headers.size(); ++i) headers[i]->SetActive(i == header);
  endlessHeader->SetActive(header == kEndless);
  subheader->text = kLines[header];
  background->sprite = header == kLettersDone    ? completeBackground
                       : header == kMissionsDone ? starBackground
                                                 : tryAgainBackground;
}

void GameOverScreen::RemoveListeners() {
  // A button added to the card must join this list, or its handlers would pile up from run to run.
  for (const auto& button : {PlayMiddle, RetryMiddle, BackLeft, RetryLeft, homeButton, rankEndless, retryEndless,
                             homeEndless, shareButton}) {
    button->onClick.Clear();
  }
}

void GameOverScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  // QuestSummary is a second base that MenuScreen knows nothing of, so its fields need a call of
  // their own.
  DescribeQuest(f);
  f("gameOverTheme", gameOverTheme);
  f("tryAgainBackground", tryAgainBackground);
  f("completeBackground", completeBackground);
  f("starBackground", starBackground);
  f("background", background);
  f("headers", headers);
  f("endlessHeader", endlessHeader);
  f("subheader", subheader);
  f("birdPicture", birdPicture);
  f("questLayoutContainer", questLayoutContainer);
  f("questDistance", questDistance);
  f("questFeathers", questFeathers);
  f("featherAnimController", featherAnimController);
  f("PlayMiddle", PlayMiddle);
  f("RetryMiddle", RetryMiddle);
  f("BackLeft", BackLeft);
  f("RetryLeft", RetryLeft);
  f("homeButton", homeButton);
  f("endlessLayoutContainer", endlessLayoutContainer);
  f("endlessDistance", endlessDistance);
  f("endlessFeathers", endlessFeathers);
  f("torriks", torriks);
  f("distanceRank", distanceRank);
  f("featherRank", featherRank);
  f("torriksRank", torriksRank);
  f("personalBest", personalBest);
  f("retryEndless", retryEndless);
  f("rankEndless", rankEndless);
  f("homeEndless", homeEndless);
  f("shareButton", shareButton);
}

}  // namespace Uvro
