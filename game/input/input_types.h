// Registration of the input helpers for scene data and copies.
#pragma once

void RegisterInputTypes();
