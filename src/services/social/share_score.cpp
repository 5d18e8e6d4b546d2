/*
 * Fills a score card from the state's parameters, has it photographed and offers the picture for
 * sharing. Entering subscribes to the capture's success signal and then starts a routine that
 * hides the buttons, lets the card settle and captures it. The signal brings the buttons back, and
 * a press on the share button passes on the path of the latest picture. Two free functions at the
 * end save and locate plain screenshots.
 */
#include "services/social/share_score.h"

#include "data/constants.h"
#include "engine/render/graphics.h"
#include "services/analytics/analytics_manager.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/audio_manager.h"

namespace Uvro {

using Clients::ScreenshotCapture;

void ShareScoreUI::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("distanceText", distanceText);
  f("featherText", featherText);
  f("torrikText", torrikText);
  f("environmentText", environmentText);
  f("environmentImage", environmentImage);
  f("forestSprite", forestSprite);
  f("coastlineSprite", coastlineSprite);
  f("citySprite", citySprite);
  f("docksSprite", docksSprite);
  f("shareButton", shareButton);
  f("processingText", processingText);
  f("screenshotManager", screenshotManager);
}

void ShareScoreState::OnEnter() {
  AudioManager::Instance()->PlayAudio(AudioClips::UIPopup);
  if (const auto params = FindParameter<ShareScoreParams>()) {
    _scoreData = {params->distance, params->feathers, params->torriks};
    _shareUI->environmentText->text = params->environment;
    SetEnvironmentSprite(params->environment);
  } else {
    Log::Error("ERROR: NO PARAMETERS FROM SCORE CARD");
  }
  // Subscribed before the capture routine starts, so that its signal cannot be missed.
  ScreenshotCapture::ExportSucceeded().Add(this, &ShareScoreState::ShowBackButton);
  _shareUI->distanceText->text = _scoreData.distance;
  _shareUI->torrikText->text = _scoreData.torriks;
  _shareUI->featherText->text = _scoreData.feathers;
  _shareUI->shareButton->onClick.Add(this, [this] { Share(_scoreData.distance); });
  StartRoutine(CaptureScreenshot());
  UvroMenuState::OnEnter();
}

void ShareScoreState::OnExit() {
  _shareUI->shareButton->onClick.Clear();
  // The signal belongs to the class and not to one capture, so a listener left behind would react
  // to captures made elsewhere.
  ScreenshotCapture::ExportSucceeded().Remove(this);
  UvroMenuState::OnExit();
}

// The names are matched exactly, in capitals; any other text, such as "city", gets the forest
// picture.
void ShareScoreState::SetEnvironmentSprite(const std::string& environment) {
  ShareScoreUI& ui = *_shareUI;
  ui.environmentImage->sprite = environment == "COASTLINE" ? ui.coastlineSprite
                                : environment == "CITY"    ? ui.citySprite
                                : environment == "DOCK"    ? ui.docksSprite
                                                           : ui.forestSprite;
}

Routine ShareScoreState::CaptureScreenshot() {
  constexpr double kSettlingSeconds = 0.5;  // the card has faded and popped in by then
  // The buttons must be hidden before the capture, or they would be in the picture.
  ShowButtons(false);
  co_await RealSeconds(kSettlingSeconds);
  _shareUI->screenshotManager->Capture();
}

// The processing text is the opposite of the two buttons, so the player sees either the text or
// the buttons.
void ShareScoreState::ShowButtons(bool shown) {
  _shareUI->shareButton->SetActive(shown);
  _shareUI->BackButton()->SetActive(shown);
  _shareUI->processingText->SetActive(!shown);
}

void ShareScoreState::Share(const std::string& distance) {
  // Counts presses of the button, as it is sent before the share sheet opens and its outcome is
  // not looked at.
  AnalyticsManager::Instance().SendEvent("SharedScore:" + PlayFabManager::Instance->PlayFabID);
  const Clients::NativeShare share{.subject = "Check out my score!",
                                   .text = "Try to beat my score on Pellowin - " + distance,
                                   .link = Constants::GameURL.Address(),
                                   .file = _shareUI->screenshotManager->LastPath(),
                                   .title = "Pellowin Endless Score"};
  share.Show();
}

void ScreenshotManager::TakeScreenshot(const std::string& fileName) {
  Graphics::SavePng(Graphics::CaptureScreen(), GetScreenshot(fileName));
}

// Only builds the path and does not check that the file exists. The name should be relative,
// because the / of std::filesystem drops the folder when the right side is absolute.
std::filesystem::path ScreenshotManager::GetScreenshot(const std::string& fileName) {
  return App::DataFolder() / fileName;
}

}  // namespace Uvro
