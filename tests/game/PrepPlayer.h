#pragma once

// The tests play with the game's own players.
#include "StationPlayer.h"
#include "game/bot/PrepPlayer.h"

using lumo::PrepPlayer;
