// tracker.cpp -- the tune player: patterns of note names turned into voices and summed
#include "tools/lib/synth.h"

#include <sstream>

static constexpr double CutRelease = 0.008;   // s, a note silenced by the next one

// Semitones from A4 for "C4", "F#3", "Bb5"; false for anything else.
static bool ParseNote(const std::string &token, double &semitones)
{
    static const int letterSteps[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G above C
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G')
        return false;
    int step = letterSteps[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#') {
        ++step;
        ++i;
    } else if (token[i] == 'b') {
        --step;
        ++i;
    }
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8')
        return false;
    int octave = token[i] - '0';
    semitones = step + 12 * octave - 57;    // A4 is 9 + 48
    return true;
}

static std::vector<std::string> Tokens(const std::string &pattern)
{
    std::vector<std::string> tokens;
    std::istringstream in(pattern);
    std::string token;
    while (in >> token)
        if (token != "|")
            tokens.push_back(token);
    return tokens;
}

int PatternRows(const std::string &pattern)
{
    return static_cast<int>(Tokens(pattern).size());
}

// One note of a voice from its first sample to the end of its release.
static std::vector<double> RenderNote(const Voice &v, double frequency, long heldSamples, double release,
                                      uint32_t seed)
{
    const double step = 1.0 / SynthRate;
    const long releaseSamples = static_cast<long>(release * SynthRate);
    std::vector<double> out(heldSamples + releaseSamples);
    Oscillator osc(v.wave, seed);
    osc.held = osc.noise.Next();
    double level = 0.0;
    for (long i = 0; i < static_cast<long>(out.size()); ++i) {
        double t = i * step;
        if (i < heldSamples) {
            if (t < v.attack)
                level = t / v.attack;
            else if (t < v.attack + v.decay)
                level = 1.0 - (1.0 - v.sustainLevel) * (t - v.attack) / v.decay;
            else
                level = v.sustainLevel;
            out[i] = level;
        } else {
            // Down from wherever the note had got to when it was let go.
            out[i] = level * (1.0 - static_cast<double>(i - heldSamples) / releaseSamples);
        }
        double f = frequency;
        if (v.slide != 0.0) {
            f *= Exp2(v.slide * t);
            f = f < 20.0 ? 20.0 : f;
        }
        if (v.vibratoDepth > 0.0 && t > v.vibratoDelay)
            f *= 1.0 + v.vibratoDepth * Sine(2.0 * 3.14159265358979323846 * v.vibratoSpeed * (t - v.vibratoDelay));
        out[i] *= osc.Step(f, v.duty) * v.volume;
    }
    return out;
}

std::vector<double> RenderTune(const Tune &tune)
{
    int rows = 0;
    for (const Voice &v : tune.voices)
        rows = PatternRows(v.pattern) > rows ? PatternRows(v.pattern) : rows;
    const size_t length = static_cast<size_t>(rows) * tune.samplesPerRow;
    std::vector<double> out(length, 0.0);

    for (size_t vi = 0; vi < tune.voices.size(); ++vi) {
        const Voice &v = tune.voices[vi];
        std::vector<std::string> tokens = Tokens(v.pattern);
        for (size_t r = 0; r < tokens.size(); ++r) {
            if (tokens[r] == "-" || tokens[r] == ".")
                continue;
            double semitones;
            if (!ParseNote(tokens[r], semitones))
                return {};
            size_t held = 1;
            while (r + held < tokens.size() && tokens[r + held] == "-")
                ++held;
            // A note cut by the next one stops quickly, as on a one-note-at-a-time chip;
            // only a note let go with "." or at the end rings for the voice's release.
            size_t next = r + held;
            bool cut = next < tokens.size() ? tokens[next] != "." : tune.loop && tokens[0] != ".";
            double release = cut && v.release > CutRelease ? CutRelease : v.release;
            uint32_t seed = 0x2545f491u ^ static_cast<uint32_t>(vi * 7919u + r * 104729u + 1u);
            std::vector<double> note =
                RenderNote(v, NoteFrequency(semitones), static_cast<long>(held) * tune.samplesPerRow, release, seed);
            size_t start = r * tune.samplesPerRow;
            if (tune.loop) {
                for (size_t i = 0; i < note.size(); ++i)
                    out[(start + i) % length] += note[i];
            } else {
                MixInto(out, note, start, 1.0);
            }
        }
    }
    return out;
}
