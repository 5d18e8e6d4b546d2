// Finding the way out of any screen, as a player who only wants to get on would.
#pragma once

#include "drive/driver.h"

namespace Drive {

bool HasPopup();  // any overlay but the resource bar and the gear

// Closes or declines whatever pops up until the condition holds. Throws when it never does.
void DismissPopupsUntil(Driver& driver, const std::function<bool()>& condition, const std::string& goal);

// Goes to the island, giving up a run and playing the tutorial if need be. Throws when there is no way, or when the
// island is not left fit to use.
void GoHome(Driver& driver);

}  // namespace Drive
