// The account screen: ties an e-mail address to the account, recovers another account, or deletes this one. Leaving it
// cancels no request.
#pragma once

#include "engine/ui/input_field.h"
#include "menus/popups/popup_state.h"
#include "services/cloud/playfab_manager.h"

namespace Uvro {

// Holds the widgets, while PlayerDataState holds the steps behind them. There is one form and one
// result panel for several purposes, so their titles and button labels are fields too.
class PlayerDataScreen : public MenuScreen {
 public:
  Ref<SceneObject> mainMenuGO, accountMenuGO, resultMenuGO, loadingBlockerGO;
  Ref<Button> registerAccountButton, recoverAccountButton, deleteAccountButton;
  Ref<Text> accountIDValueText;

  Ref<Text> accountMenuTitleText;
  Ref<SceneObject> accountUsernameInputFieldTupleGO;
  Ref<InputField> emailInputField, usernameInputField, passwordInputField;
  Ref<Button> accountSubmitButton, accountCancelButton;
  Ref<Text> accountSubmitButtonText;

  Ref<Text> resultMenuTitleText, resultMenuContentText;
  Ref<Button> resultMenuFirstButton, resultMenuSecondButton;
  Ref<Text> resultMenuFirstButtonText, resultMenuSecondButtonText;

  void Describe(Fields& f) override;
};

// What a result button does is held as a pointer to a member function, so the same panel can put
// different questions and lead on to different steps.
class PlayerDataState : public PopupState {
 public:
  // Has to run before the other methods, since Block and ExitResultScreen use the screen without
  // testing it.
  void Initialize() override { _playerDataSc = LoadScreen<PlayerDataScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  using Step = void (PlayerDataState::*)();
  // One choice on the result panel: the words on its button and the step that a press runs.
  struct Answer {
    std::string_view label;
    Step action;
  };

  void OnBackButtonPressed() override { Close(); }
  // The blocker is a plain switch and keeps no count, so one Block(false) lifts it however many
  // Block(true) calls came before.
  void Block(bool blocked) { _playerDataSc->loadingBlockerGO->SetActive(blocked); }

  void ReloadInformation();
  void OnGetAccountInfoSuccess(const GetAccountInfoResult& result);
  void OnGetAccountInfoFailed();

  void ShowResultScreen(std::string_view title, std::string_view message, Answer first,
                        std::optional<Answer> second = {});
  PlayFabManager::OnError ShowError();
  void OnResultMenuFirstButtonClicked() { Run(_onResultMenuFirstButtonAction); }
  void OnResultMenuSecondButtonClicked() { Run(_onResultMenuSecondButtonAction); }
  // Hides the panel and no more; the two stored actions keep their values.
  void ExitResultScreen() { _playerDataSc->resultMenuGO->SetActive(false); }
  void OnUserInformationSuccessContinued();
  void Run(Step step);

  // Registering and recovering each have a submit step of this type, and `withUsername` tells
  // apart forms that share the same input fields.
  void OpenForm(std::string_view title, std::string_view submitLabel, bool withUsername, Step submit);
  void OnAccountMenuCancel();
  void OnRegisterAccountButtonPressed();
  void OnAccountMenuRegisterSubmit();
  void OnRecoverAccountButtonPressed();
  void OnAccountMenuRecoverSubmit();

  void OnDeleteAccountButtonPressed();
  void OnDeleteAccountContinueAccept();
  void DeleteAccount();
  void StartFreshAccount();

  Ref<PlayerDataScreen> _playerDataSc;
  Step _onResultMenuFirstButtonAction = nullptr, _onResultMenuSecondButtonAction = nullptr;
  Step _onSubmit = nullptr;
  bool _needsFreshAccount = false;  // after a deletion, whichever way the player goes on
};

}  // namespace Uvro
