// Registration of the runner controller and the enemy crowd components for scene data and copies.
#pragma once

void RegisterRunnerTypes();
