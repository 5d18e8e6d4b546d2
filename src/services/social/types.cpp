#include "services/social/types.h"

#include "engine/core/fields.h"
#include "services/social/pledge_popup.h"
#include "services/social/share_score.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterSocialTypes() {
  using Engine::Types::Register;
  Register<PledgeFlow>();
  Register<Clients::ScreenshotCapture>();
  Register<ShareScorePledgeFlow>();
  Register<ShareScoreUI>();
  Register<StickerController>();
  Register<TweetText>();
  Register<TwitterPledgeUI>();
  Register<TwitterQuery>();
  Register<UnlockLevelPledgeFlow>();
}

}  // namespace Uvro
