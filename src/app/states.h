/*
 * Declares the function that fills a menus controller with states.
 */
#pragma once

namespace Uvro {

class UvroMenusController;

void AddGameStates(UvroMenusController& controller);

}  // namespace Uvro
