// Registration of the services components for scene data and copies.
#pragma once

void RegisterServicesTypes();
