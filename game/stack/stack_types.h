// Registration of the stack chapter's components for scene data and copies.
#pragma once

void RegisterStackTypes();
