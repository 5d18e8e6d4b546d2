/*
 * Runs the account popup: it registers, recovers or deletes a cloud account and reports outcomes
 * in one shared result panel. The buttons are wired at each entry, and what the submit and result
 * buttons do is held in member-function pointers that OpenForm and ShowResultScreen replace. A
 * request blocks the screen first, and its answer lifts the block, often through ShowResultScreen.
 * Answers can arrive after the popup is left, so the deletion path checks for that and still moves
 * on to a new login.
 */
#include "menus/online/account.h"

#include "data/save/save_load_manager.h"
#include "engine/core/utf8.h"

namespace Uvro {

using Self = PlayerDataState;

void PlayerDataScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("mainMenuGO", mainMenuGO);
  f("accountMenuGO", accountMenuGO);
  f("resultMenuGO", resultMenuGO);
  f("loadingBlockerGO", loadingBlockerGO);
  f("registerAccountButton", registerAccountButton);
  f("recoverAccountButton", recoverAccountButton);
  f("deleteAccountButton", deleteAccountButton);
  f("accountIDValueText", accountIDValueText);
  f("accountMenuTitleText", accountMenuTitleText);
  f("accountUsernameInputFieldTupleGO", accountUsernameInputFieldTupleGO);
  f("emailInputField", emailInputField);
  f("usernameInputField", usernameInputField);
  f("passwordInputField", passwordInputField);
  f("accountSubmitButton", accountSubmitButton);
  f("accountCancelButton", accountCancelButton);
  f("accountSubmitButtonText", accountSubmitButtonText);
  f("resultMenuTitleText", resultMenuTitleText);
  f("resultMenuContentText", resultMenuContentText);
  f("resultMenuFirstButton", resultMenuFirstButton);
  f("resultMenuSecondButton", resultMenuSecondButton);
  f("resultMenuFirstButtonText", resultMenuFirstButtonText);
  f("resultMenuSecondButtonText", resultMenuSecondButtonText);
}

void PlayerDataState::OnEnter() {
  PopupState::OnEnter();
  const PlayerDataScreen& screen = *_playerDataSc;
  Wire(screen.registerAccountButton, [this] { OnRegisterAccountButtonPressed(); });
  Wire(screen.recoverAccountButton, [this] { OnRecoverAccountButtonPressed(); });
  Wire(screen.deleteAccountButton, [this] { OnDeleteAccountButtonPressed(); });
  Wire(screen.accountSubmitButton, [this] { Run(_onSubmit); });
  Wire(screen.accountCancelButton, [this] { OnAccountMenuCancel(); });
  Wire(screen.resultMenuFirstButton, [this] { OnResultMenuFirstButtonClicked(); });
  Wire(screen.resultMenuSecondButton, [this] { OnResultMenuSecondButtonClicked(); });

  screen.accountIDValueText->text = PlayFabManager::Instance->PlayFabID;
  screen.mainMenuGO->SetActive(true);
  screen.accountMenuGO->SetActive(false);
  ExitResultScreen();
  ReloadInformation();
}

void PlayerDataState::OnExit() {
  _playerDataSc->passwordInputField->text.clear();
  // Reached when the popup is left after a deletion without pressing Continue; the player must not
  // stay on the deleted account.
  if (_needsFreshAccount) StartFreshAccount();
  PopupState::OnExit();
}

void PlayerDataState::Run(Step step) {
  // A null step is ignored: ShowResultScreen stores one when there is no second answer.
  if (step) (this->*step)();
}

void PlayerDataState::ReloadInformation() {
  Block(true);
  PlayFabManager::Instance->GetAccountInfo(
      WhileAlive(this, [this](const auto& result) { OnGetAccountInfoSuccess(result); }),
      WhileAlive(this, [this](const PlayFabError&) { OnGetAccountInfoFailed(); }));
}

void PlayerDataState::OnGetAccountInfoSuccess(const GetAccountInfoResult& result) {
  Block(false);
  // An account counts as registered once it has a private e-mail, so exactly one of the register
  // and delete buttons is enabled.
  const bool registered = !result.AccountInfo.PrivateInfo.Email.empty();
  // Written again because a recovery or a fresh login may have changed the account since OnEnter.
  _playerDataSc->accountIDValueText->text = PlayFabManager::Instance->PlayFabID;
  _playerDataSc->registerAccountButton->interactable = !registered;
  _playerDataSc->deleteAccountButton->interactable = registered;
}

void PlayerDataState::OnGetAccountInfoFailed() {
  // Continue leads to the back action and not to the main menu, since the register and delete
  // buttons have not been set from this answer.
  ShowResultScreen("Error", "Could not load player data.", {"Continue", &Self::OnBackButtonPressed});
}

// Whatever was being waited for is over by then.
void PlayerDataState::ShowResultScreen(std::string_view title, std::string_view message, Answer first,
                                       std::optional<Answer> second) {
  const PlayerDataScreen& screen = *_playerDataSc;
  Block(false);
  screen.resultMenuGO->SetActive(true);
  screen.resultMenuTitleText->text = Utf8::ToUpper(title);
  screen.resultMenuContentText->text = Utf8::ToUpper(message);
  screen.resultMenuFirstButtonText->text = Utf8::ToUpper(first.label);
  screen.resultMenuSecondButtonText->text = second ? Utf8::ToUpper(second->label) : "";
  screen.resultMenuSecondButton->SetActive(second.has_value());
  _onResultMenuFirstButtonAction = first.action;
  _onResultMenuSecondButtonAction = second ? second->action : nullptr;
}

// Only builds the handler that a request takes for its error; nothing shows until that handler is
// called.
PlayFabManager::OnError PlayerDataState::ShowError() {
  return WhileAlive(this, [this](const PlayFabError& error) {
    ShowResultScreen("Error", error.ShortReport(), {"Continue", &Self::ExitResultScreen});
  });
}

// Closes the panel and the form, then asks for the account again, as its e-mail or its ID may now
// differ.
void PlayerDataState::OnUserInformationSuccessContinued() {
  ExitResultScreen();
  OnAccountMenuCancel();
  ReloadInformation();
}

void PlayerDataState::OpenForm(std::string_view title, std::string_view submitLabel, bool withUsername, Step submit) {
  const PlayerDataScreen& screen = *_playerDataSc;
  screen.accountMenuGO->SetActive(true);
  screen.accountUsernameInputFieldTupleGO->SetActive(withUsername);
  // The username is cleared even when its row is hidden, so nothing typed in one form carries over
  // to the other.
  for (const auto& field : {screen.emailInputField, screen.usernameInputField, screen.passwordInputField}) {
    field->text.clear();
  }
  screen.accountMenuTitleText->text = Utf8::ToUpper(title);
  screen.accountSubmitButtonText->text = Utf8::ToUpper(submitLabel);
  _onSubmit = submit;
}

void PlayerDataState::OnAccountMenuCancel() {
  _playerDataSc->passwordInputField->text.clear();
  _playerDataSc->accountMenuGO->SetActive(false);
}

void PlayerDataState::OnRegisterAccountButtonPressed() {
  OpenForm("Register Account", "Register", true, &Self::OnAccountMenuRegisterSubmit);
}

void PlayerDataState::OnAccountMenuRegisterSubmit() {
  const PlayerDataScreen& screen = *_playerDataSc;
  const auto registered = [this](const AddUsernamePasswordResult&) {
    ShowResultScreen("Alert", "User information updated successfully.",
                     {"Ok", &Self::OnUserInformationSuccessContinued});
  };
  Block(true);
  // PlayFab adds these credentials to the account that is logged in now, so its ID stays the same
  // and no new account is made.
  PlayFabManager::Instance->AddUsernamePassword(screen.emailInputField->text, screen.usernameInputField->text,
                                                screen.passwordInputField->text, WhileAlive(this, registered),
                                                ShowError());
}

void PlayerDataState::OnRecoverAccountButtonPressed() {
  OpenForm("Recover Account", "Recover", false, &Self::OnAccountMenuRecoverSubmit);
}

void PlayerDataState::OnAccountMenuRecoverSubmit() {
  // Only the request keeps the password: it is gone with the answer, yet there to be stored if the screen was left.
  const std::string email = _playerDataSc->emailInputField->text;
  const std::string password = std::exchange(_playerDataSc->passwordInputField->text, {});
  // E-mail and password are captured by value, since the fields may be emptied or retyped before
  // the answer. The credentials are stored only after the login succeeds, so a failed attempt does
  // not replace the earlier ones.
  const auto recovered = [this, email, password](const LoginResult&) {
    PlayFabManager& cloud = *PlayFabManager::Instance;
    cloud.IsLoggedInToPlayFab = true;
    cloud.UpdatePlayerDisplayName();
    cloud.StoreLoginCredentials(email, password);
    SaveLoadManager::Instance->GetSaveFromPlayfab();
    ShowResultScreen("Success", "Logged in succesfully!", {"Continue", &Self::OnUserInformationSuccessContinued});
  };
  Block(true);
  PlayFabManager::Instance->LoginWithEmail(email, password, WhileAlive(this, recovered), ShowError());
}

void PlayerDataState::OnDeleteAccountButtonPressed() {
  ShowResultScreen("Confirmation", "Are you sure? This will delete all the data on your \"Uvro\" games account.",
                   {"Yes", &Self::OnDeleteAccountContinueAccept}, Answer{"No", &Self::ExitResultScreen});
}

void PlayerDataState::OnDeleteAccountContinueAccept() {
  Block(true);
  ExitResultScreen();
  // An account that was recovered here, or whose deletion failed before, has no device to unlink.
  const auto failed = [this](const PlayFabError& error) {
    // A device that is not linked counts as done and goes on to the deletion. Any other error is
    // shown, and the deletion is not requested.
    if (error.Error == "DeviceNotLinked") return DeleteAccount();
    ShowError()(error);
  };
  PlayFabManager::Instance->UnlinkAndroidDeviceID(WhileAlive(this, [this](const auto&) { DeleteAccount(); }),
                                                  WhileAlive(this, failed));
}

void PlayerDataState::DeleteAccount() {
  const auto deleted = [this](const ExecuteFunctionResult&) {
    PlayFabManager::Instance->StoreLoginCredentials("", "");
    // Three ways lead to the new login: at once if the popup has already been left, by Continue,
    // or through OnExit if the player backs out. The flag below covers that last case.
    if (!Active) return StartFreshAccount();
    _needsFreshAccount = true;
    ShowResultScreen("Success", "Account successfully queued up for deletion.", {"Continue", &Self::StartFreshAccount});
  };
  PlayFabManager::Instance->DeleteMasterPlayerAccount(WhileAlive(this, deleted), ShowError());
}

void PlayerDataState::StartFreshAccount() {
  // Cleared first, so that after Continue the later OnExit does not start a second login.
  _needsFreshAccount = false;
  ExitResultScreen();
  Block(true);
  const Action named = WhileAlive(this, [this] {
    ReloadInformation();
    // A new account: its copy is checked first, and the slot then goes up unless a copy was there to take.
    SaveLoadManager::Instance->SetUpToDateSave(true);
    SaveLoadManager::Instance->GetSaveForLaunch({});
  });
  // The steps are chained through callbacks: login, then display name, then `named`, which reloads
  // the panel and checks the save. Running `named` earlier would ask about the account before the
  // login had finished.
  PlayFabManager::Instance->Login(
      [named](const LoginResult&) { PlayFabManager::Instance->UpdatePlayerDisplayName(named); });
}

}  // namespace Uvro
