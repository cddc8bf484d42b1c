// synth.h -- the little synthesiser behind the game's sounds: effects, tunes, finishing and WAVE output
//
// Everything here is plain double arithmetic with its own sine, power-of-two and noise
// generator, so a sound comes out bit for bit the same whatever the compiler's
// optimisation. Samples are doubles in -1..1 at 44.1 kHz until WriteWave turns them
// into 16-bit PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int SynthRate = 44100;       // samples per second of every sound

enum Wave { WaveSquare, WaveSaw, WaveSine, WaveTriangle, WaveNoise };

// sin(x) for any x, to about 1e-9; ours so no sound depends on the C library.
double Sine(double x);
// 2 to the power x.
double Exp2(double x);
// The frequency of a note: 0 is A4 at 440 Hz, one step a semitone.
double NoteFrequency(double semitonesFromA4);

// A small seeded generator (xorshift): noise and nothing else draws from it.
struct NoiseSource {
    uint32_t state;
    explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double Next();                     // -1..1
};

// One oscillator: its phase, and the noise value it holds between refreshes.
struct Oscillator {
    Wave wave;
    double phase = 0.0;                // 0..1 through the period
    double held = 0.0;                 // the noise value sounding now
    NoiseSource noise;
    Oscillator(Wave w, uint32_t seed) : wave(w), noise(seed) {}
    // One sample, -1..1, then advances by one sample at this frequency. Square and saw
    // are band-limited at their edges; noise draws a new value eight times a period.
    double Step(double frequency, double duty);
};

// One sound effect, sfxr-style, in physical units.
struct Effect {
    Wave wave = WaveSquare;
    double attack = 0.0;               // s, rise from silence
    double sustain = 0.1;              // s, held at full volume
    double punch = 0.0;                // 0..1, extra volume at the start of the sustain, gone by its end
    double decay = 0.1;                // s, fall to silence
    int decayPower = 1;                // 1 linear, 2 or more for a fall that drops quickly then lingers
    double frequency = 440.0;          // Hz at the start
    double minFrequency = 0.0;         // Hz; a slide below it ends the sound
    double slide = 0.0;                // octaves per second
    double deltaSlide = 0.0;           // octaves per second, per second
    double vibratoDepth = 0.0;         // fraction of the frequency
    double vibratoSpeed = 0.0;         // Hz
    double arpeggioRatio = 1.0;        // the frequency is multiplied by this...
    double arpeggioTime = 0.0;         // ...this many seconds in (0: never)
    double repeatTime = 0.0;           // s; the pitch, slide and arpeggio start over this often (0: never)
    double duty = 0.5;                 // 0..1, high part of the square
    double dutySweep = 0.0;            // per second
    double lowPass = 0.0;              // Hz cutoff of the resonant low-pass, 0: open
    double lowPassSweep = 0.0;         // octaves per second
    double resonance = 0.0;            // 0..0.9
    double highPass = 0.0;             // Hz, 0: none
    double volume = 1.0;
    uint32_t seed = 1;                 // noise
};

// Renders an effect from its first sample to the end of its decay.
std::vector<double> RenderEffect(const Effect &effect);

// One line of a tune. Its pattern is text, one whitespace-separated token per row:
// a note ("C4", "F#3", "Bb5") starts a note, "-" holds the one sounding, "." lets it go;
// "|" is a bar line and ignored. A noise line takes notes too: the pitch sets how bright
// the noise is.
struct Voice {
    Wave wave = WaveSquare;            // pulse, triangle or noise in our tunes; any wave works
    double volume = 0.5;
    double duty = 0.5;                 // pulse only
    double attack = 0.004;             // s
    double decay = 0.1;                // s, down to sustainLevel
    double sustainLevel = 0.7;         // 0..1 of full
    double release = 0.03;             // s, after the note lets go
    double slide = 0.0;                // octaves per second from each note's start (drums)
    double vibratoDepth = 0.0;         // fraction of the frequency
    double vibratoSpeed = 0.0;         // Hz
    double vibratoDelay = 0.0;         // s into a note before the vibrato starts
    std::string pattern;
};

struct Tune {
    int samplesPerRow = 5512;
    bool loop = false;                 // the end flows into the start; the length is exactly the rows
    std::vector<Voice> voices;
};

// Number of rows in a pattern (bar lines not counted).
int PatternRows(const std::string &pattern);
// Renders every voice and sums them. A looping tune wraps the tails of its last notes
// round to the start, so the last sample leads into the first as any two neighbours do.
// An empty vector when a pattern holds a token that is not a note.
std::vector<double> RenderTune(const Tune &tune);

// Mixes b into a from sample offset at, growing a as needed.
void MixInto(std::vector<double> &a, const std::vector<double> &b, size_t at, double gain);

// How a finished sound is levelled.
struct Finish {
    double loudness = -16.0;           // dBFS, RMS of the loudest 100 ms
    double fadeIn = 0.003;             // s
    double fadeOut = 0.006;            // s
    bool loop = false;                 // no fades; the filters run round the loop
    double lowPass = 0.0;              // Hz, a gentle two-pole roll-off of the fizz; 0: none
};

// Rolls off the top if asked, removes DC (a 15 Hz high-pass and the mean), fades both
// ends, then scales to the loudness asked for but never past a peak of -1 dBFS.
void FinishSound(std::vector<double> &samples, const Finish &finish);

// The loudest 100 ms of a sound as RMS in dBFS (the whole sound when shorter).
double LoudestRmsDb(const std::vector<double> &samples);

// The 16-bit PCM samples WriteWave would store.
std::vector<int16_t> ToPcm(const std::vector<double> &samples);
// A canonical 44-byte-header RIFF WAVE file, 16-bit mono at SynthRate: 0, or -1 when
// the file cannot be written.
int WriteWave(const char *path, const std::vector<double> &samples);
