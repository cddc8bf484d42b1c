// art_noise.h -- the art's own seeded randomness: a small generator and smooth value noise
//
// Everything here is integer arithmetic, so a picture comes out the same in every
// build and on every machine; the same seed always gives the same stars and smoke.
#pragma once

#include <cstdint>

struct ArtRandom {
    uint64_t state;
    explicit ArtRandom(uint64_t seed) : state(seed) {}
    uint32_t Next();          // splitmix64, upper half
    int Below(int n);         // 0..n-1; 0 when n <= 0
    int Between(int lo, int hi);   // lo..hi inclusive
};

// A hash of a lattice point: 0..255.
int LatticeValue(int x, int y, uint32_t seed);
// Smooth value noise at pixel (x, y) with lattice cells of `cell` pixels: 0..255.
int ValueNoise(int x, int y, int cell, uint32_t seed);
// Several octaves from `cell` down to 2 pixels, each half the weight: 0..255.
int FractalNoise(int x, int y, int cell, uint32_t seed);
