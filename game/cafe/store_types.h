// Registration of the café's store menu and presentation components for scene data and copies.
#pragma once

void RegisterStoreTypes();
