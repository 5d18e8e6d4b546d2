/*
 * Resolves a web page through the settings at each call, as a WebPage holds only the setting's
 * name.
 */
#include "data/constants.h"

#include "engine/app/app.h"
#include "engine/backends/desktop.h"
#include "engine/core/settings.h"

namespace Utilities {

std::string WebPage::Address() const { return Engine::Settings::Text(setting); }

void WebPage::Open() const { Engine::App::TheDesktop().OpenUrl(Address()); }

}  // namespace Utilities
