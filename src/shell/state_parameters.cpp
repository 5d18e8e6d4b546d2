/*
 * Fills the popup records from constructor arguments. Texts that are shown in capitals arrive as
 * views and are converted with ToUpper, which works on UTF-8; the result is stored, so the
 * caller's text need only last for the call. Strings, callbacks and pointers that are kept as they
 * are come by value and are moved in.
 */
#include "shell/state_parameters.h"

#include "engine/core/utf8.h"

namespace Uvro {

using Utf8::ToUpper;

// Only the header is converted; the question's own texts keep their case.
QuestionPopupParameters::QuestionPopupParameters(std::string_view pHeader, std::shared_ptr<Question> pQuestion,
                                                 Action pCorrect, Action pWrong)
    : correctAnswerAction(std::move(pCorrect)),
      wrongAnswerAction(std::move(pWrong)),
      header(ToUpper(pHeader)),
      question(std::move(pQuestion)) {}

// The form with a button. The -1 stands in for a closing time, as this popup waits for an answer,
// and the texts keep their case.
SimplePopupStateParameters::SimplePopupStateParameters(std::string pMessage, std::string pConfirmText, Action pCallback,
                                                       bool pCloseOnBackground)
    : callback(std::move(pCallback)),
      message(std::move(pMessage)),
      confirmText(std::move(pConfirmText)),
      autoCloseAfterSecs(-1),
      closeOnBackground(pCloseOnBackground) {}

// The timed form: confirmText stays without a value, so there is no button. A number as the second
// argument selects this constructor and a text the other one.
SimplePopupStateParameters::SimplePopupStateParameters(std::string pMessage, float pCloseAfterSecs, Action pCallback)
    : callback(std::move(pCallback)), message(std::move(pMessage)), autoCloseAfterSecs(pCloseAfterSecs) {}

YesNoPopupParameters::YesNoPopupParameters(std::string_view pHeader, std::string_view pMessage,
                                           std::string_view pYesText, std::string_view pNoText, Action pCallback,
                                           Action pNoCallback)
    : callback(std::move(pCallback)),
      noCallback(std::move(pNoCallback)),
      header(ToUpper(pHeader)),
      message(ToUpper(pMessage)),
      yesText(ToUpper(pYesText)),
      noText(ToUpper(pNoText)) {}

// The message comes first here and the header only fifth, unlike in YesNoPopupParameters. All of
// them are string views, so a mix-up still compiles.
YesNoShopPopupParameters::YesNoShopPopupParameters(std::string_view pMessage, std::string_view pYesText,
                                                   std::string_view pNoText, bool pShowPrice,
                                                   std::string_view pHeaderText, std::shared_ptr<Sprite> pSprite,
                                                   int pFeatherCost, Action pCallback, Action pNoCallback)
    : callback(std::move(pCallback)),
      noCallback(std::move(pNoCallback)),
      message(ToUpper(pMessage)),
      headerText(ToUpper(pHeaderText)),
      yesText(ToUpper(pYesText)),
      noText(ToUpper(pNoText)),
      showPrice(pShowPrice),
      sprite(std::move(pSprite)),
      featherCost(pFeatherCost) {}

// The unit is moved in unchanged, while the texts around it are put in capitals.
YesNoIAPStorePopupParameters::YesNoIAPStorePopupParameters(std::string_view pTitle, std::shared_ptr<Sprite> pSprite,
                                                           std::string pCostUnit, int pCost, std::string_view pMessage,
                                                           std::string_view pYesText, std::string_view pNoText,
                                                           Action pCallback, Action pNoCallback)
    : title(ToUpper(pTitle)),
      sprite(std::move(pSprite)),
      costUnit(std::move(pCostUnit)),
      costNumber(pCost),
      message(ToUpper(pMessage)),
      yesText(ToUpper(pYesText)),
      noText(ToUpper(pNoText)),
      callback(std::move(pCallback)),
      noCallback(std::move(pNoCallback)) {}

}  // namespace Uvro
