// Registration of the body pickups, obstacles, ramps and road markers for scene data and copies.
#pragma once

void RegisterHazardTypes();
