// Registration of the café's crowd, barista, pick-up area and tables.
#pragma once

void RegisterCafeTypes();
