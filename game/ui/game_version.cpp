#include "game/ui/game_version.h"

#ifndef DEFLECT_VERSION
#define DEFLECT_VERSION "unknown"
#endif

const char* GameVersion() { return DEFLECT_VERSION; }
