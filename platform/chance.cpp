// chance.cpp -- RandomUpTo for both back ends: splitmix64 from a seed, so a recorded run replays exactly
#include "platform/controls.h"
#include "platform/platform.h"

// What seed 1 gives: the replay runner's default.
static unsigned long long randomState = 2654435761ull + 1;

static unsigned long lastSeed = 1;

unsigned long long SeededChanceState(unsigned long seed) { return seed * 2654435761ull + 1; }
void SeedChance(unsigned long seed)
{
    lastSeed = seed;
    randomState = SeededChanceState(seed);
}
unsigned long ChanceSeed() { return lastSeed; }
unsigned long long ChanceState() { return randomState; }
void SetChanceState(unsigned long long state) { randomState = state; }

static unsigned long long NextRandom()
{
    unsigned long long z = (randomState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int RandomUpTo(int n)
{
    if (n <= 0)
        return 0;
    unsigned long long range = (unsigned long long)n + 1;
    unsigned long long limit = ~0ull - (~0ull % range);   // reject the uneven top
    unsigned long long r;
    do
        r = NextRandom();
    while (r >= limit);
    return (int)(r % range);
}
