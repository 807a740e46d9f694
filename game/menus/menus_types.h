// Registers the menu screens' component types (start screen, screen switcher, game over, reward).
#pragma once

void RegisterMenusTypes();
