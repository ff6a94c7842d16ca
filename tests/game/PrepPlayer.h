#pragma once

// The tests play with the game's own players.
#include "game/bot/PrepPlayer.h"

using lumo::PrepPlayer;
