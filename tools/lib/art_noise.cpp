// art_noise.cpp -- splitmix64 and integer value noise for blasts, skies, stone and stars
#include "tools/lib/art_noise.h"

uint32_t ArtRandom::Next()
{
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (uint32_t)(z >> 32);
}

int ArtRandom::Below(int n)
{
    if (n <= 0)
        return 0;
    return (int)(Next() % (uint32_t)n);
}

int ArtRandom::Between(int lo, int hi)
{
    return lo + Below(hi - lo + 1);
}

int LatticeValue(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 0x8DA6B343u ^ (uint32_t)y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (int)(h & 255);
}

// Floor division that also rounds negative pixels down, so the lattice has no seam at 0.
static int FloorDiv(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int ValueNoise(int x, int y, int cell, uint32_t seed)
{
    if (cell < 1)
        cell = 1;
    int gx = FloorDiv(x, cell), gy = FloorDiv(y, cell);
    // Smoothstep weights in 1/1024 so the lattice does not show as straight creases.
    auto ease = [&](int offset) {
        int64_t t = offset * 1024 / cell;
        return (int)(t * t * (3072 - 2 * t) / (1024 * 1024));
    };
    int wx = ease(x - gx * cell), wy = ease(y - gy * cell);
    int a = LatticeValue(gx, gy, seed), b = LatticeValue(gx + 1, gy, seed);
    int c = LatticeValue(gx, gy + 1, seed), d = LatticeValue(gx + 1, gy + 1, seed);
    int top = a * (1024 - wx) + b * wx;
    int bottom = c * (1024 - wx) + d * wx;
    return (top / 1024 * (1024 - wy) + bottom / 1024 * wy) / 1024;
}

int FractalNoise(int x, int y, int cell, uint32_t seed)
{
    int sum = 0, weight = 0, amplitude = 256;
    for (int size = cell; size >= 2 && amplitude > 0; size /= 2, amplitude /= 2, ++seed) {
        sum += ValueNoise(x, y, size, seed) * amplitude;
        weight += amplitude;
    }
    return weight > 0 ? sum / weight : 0;
}
