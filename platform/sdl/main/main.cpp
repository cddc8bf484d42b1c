// main.cpp -- the game's program entry: everything happens in RunGame
#include "game/rungame.h"

int main() { return RunGame(); }
