// Registration of the fruit runner's components for scene data and copies.
#pragma once

void RegisterFruitTypes();
