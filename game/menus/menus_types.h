// Registers the menu screens' component types (start screen, screen switcher, result, game over,
// reward).
#pragma once

void RegisterMenusTypes();
