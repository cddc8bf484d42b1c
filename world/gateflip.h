// gateflip.h -- the switch that turns every gate over
#pragma once

// Exchanges TileHazardTop and TileHazardBottom over the stage area with a third of a
// second's clockwise half-turn of every gate on the screen.
void FlipGates();
