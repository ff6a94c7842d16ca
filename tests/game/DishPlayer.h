#pragma once

// The tests play with the game's own players.
#include "StationPlayer.h"
#include "game/bot/DishPlayer.h"

using lumo::DishPlayer;
