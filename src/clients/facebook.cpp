/*
 * Builds the address of a share dialog from the settings and the session's app id, opens it in the
 * browser and reports the outcome through a callback.
 */
#include "clients/facebook.h"

#include "engine/app/app.h"
#include "engine/backends/desktop.h"
#include "engine/core/settings.h"
#include "engine/net/url.h"

namespace Clients::Facebook {

using namespace Engine;

void ShareLink(const std::string& link, std::function<void(const ShareResult&)> done) {
  const std::string site = Settings::Text("facebook.webAddress");
  const std::string& appId = Current().appId;
  // Without an app id the plain sharer page is used, which is given only the link.
  const std::string dialog =
      appId.empty() ? Url::WithQuery(site + "/sharer.php", {{"u", link}})
                    : Url::WithQuery(site + "/dialog/share", {{"app_id", appId}, {"display", "page"}, {"href", link}});
  ShareResult result;
  if (!App::TheDesktop().OpenUrl(dialog)) result.Error = "The browser could not be opened.";
  result.RawResult = result.Error.empty() ? "The dialog is open in the browser." : result.Error;
  // Posted even on failure, so the callback does not run inside ShareLink.
  App::PostToMainThread([done = std::move(done), result] { done(result); });
}

}  // namespace Clients::Facebook
