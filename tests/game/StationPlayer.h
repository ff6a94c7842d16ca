#pragma once

// The tests play with the game's own players.
#include "game/bot/StationPlayer.h"

using lumo::StationPlayer;
