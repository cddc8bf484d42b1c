// makesounds.cpp -- writes the game's fourteen sounds, snd00.wav to snd13.wav, from our own synthesiser
//
// Usage: vortane-makesounds OUTDIR. The same program always writes the same bytes.
#include "tools/lib/synth.h"

#include <cmath>
#include <cstdio>
#include <string>

// Loudness of the loudest 100 ms, dBFS: blasts loudest, the flip tick and blips well
// under them, music in between so it sits beneath the effects played over it.
static constexpr double LoudBlast = -10.0;
static constexpr double LoudMiss = -12.0;
static constexpr double LoudCue = -14.0;
static constexpr double LoudMusic = -16.0;
static constexpr double LoudBlip = -17.0;
static constexpr double LoudTick = -20.0;
// Hz: the tunes' square waves lose their harshest fizz above this.
static constexpr double MusicTop = 9000.0;

static std::string Repeat(const std::string &s, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s + " ";
    return out;
}

static Voice Pulse(double volume, double duty, double decay, double sustainLevel, double release)
{
    Voice v;
    v.wave = WaveSquare;
    v.volume = volume;
    v.duty = duty;
    v.decay = decay;
    v.sustainLevel = sustainLevel;
    v.release = release;
    return v;
}

static Voice Bass(double volume)
{
    Voice v;
    v.wave = WaveTriangle;
    v.volume = volume;
    v.decay = 0.05;
    v.sustainLevel = 0.85;
    v.release = 0.02;
    return v;
}

// A drum: a hit that dies away by itself within its decay.
static Voice Drum(Wave wave, double volume, double decay, double slide)
{
    Voice v;
    v.wave = wave;
    v.volume = volume;
    v.attack = 0.001;
    v.decay = decay;
    v.sustainLevel = 0.0;
    v.release = 0.01;
    v.slide = slide;
    return v;
}

static Voice WithPattern(Voice v, const std::string &pattern)
{
    v.pattern = pattern;
    return v;
}

// snd00: retry and the boss's summons -- three quick rising whoops, a little magical.
static std::vector<double> Summon()
{
    Effect e;
    e.wave = WaveTriangle;
    e.frequency = 392.0;
    e.slide = 8.0;
    e.repeatTime = 0.11;
    e.vibratoDepth = 0.04;
    e.vibratoSpeed = 22.0;
    e.attack = 0.005;
    e.sustain = 0.28;
    e.decay = 0.16;
    std::vector<double> s = RenderEffect(e);
    e.wave = WaveSquare;
    e.frequency = 784.0;
    e.duty = 0.25;
    e.lowPass = 4000.0;
    MixInto(s, RenderEffect(e), 0, 0.25);
    return s;
}

// snd01: caught by an enemy -- a thump and a wobbling fall.
static std::vector<double> Caught()
{
    Effect fall;
    fall.wave = WaveSquare;
    fall.duty = 0.3;
    fall.dutySweep = 0.4;
    fall.frequency = 700.0;
    fall.slide = -2.6;
    fall.vibratoDepth = 0.07;
    fall.vibratoSpeed = 11.0;
    fall.punch = 0.5;
    fall.sustain = 0.16;
    fall.decay = 0.5;
    fall.lowPass = 5000.0;
    std::vector<double> s = RenderEffect(fall);

    Effect hit;
    hit.wave = WaveNoise;
    hit.frequency = 900.0;
    hit.slide = -3.0;
    hit.sustain = 0.02;
    hit.decay = 0.12;
    hit.decayPower = 2;
    hit.seed = 11;
    MixInto(s, RenderEffect(hit), 0, 0.8);
    return s;
}

// snd02: the ultimate music -- a driving two-bar riff in F that loops without a seam.
static std::vector<double> UltimateLoop()
{
    Tune t;
    t.samplesPerRow = 3969;            // a sixteenth at about 167 beats a minute; 32 rows, 2.88 s
    t.loop = true;

    Voice lead = Pulse(0.32, 0.25, 0.06, 0.7, 0.03);
    lead.vibratoDepth = 0.006;
    lead.vibratoSpeed = 6.0;
    lead.vibratoDelay = 0.12;
    t.voices.push_back(WithPattern(lead,
        "C6 - A5 C6 - A5 F6 - | D6 - Bb5 D6 - Bb5 F6 - | "
        "E6 - C6 E6 - C6 G6 - | F6 E6 D6 C6 Bb5 A5 G5 E5"));

    t.voices.push_back(WithPattern(Pulse(0.12, 0.125, 0.04, 0.5, 0.02),
        "F4 A4 C5 A4 F4 A4 C5 A4 | Bb3 D4 F4 D4 Bb3 D4 F4 D4 | "
        "C4 E4 G4 E4 C4 E4 G4 E4 | C4 E4 G4 Bb4 C5 Bb4 G4 E4"));

    t.voices.push_back(WithPattern(Bass(0.5),
        "F2 - F3 - F2 - F3 - | Bb1 - Bb2 - Bb1 - Bb2 - | "
        "C2 - C3 - C2 - C3 - | C2 - C3 - Bb1 - E2 -"));

    t.voices.push_back(WithPattern(Drum(WaveTriangle, 0.7, 0.11, -7.0),
        Repeat("E3 . . . E3 . . .", 4)));
    t.voices.push_back(WithPattern(Drum(WaveNoise, 0.3, 0.1, -1.0),
        Repeat(". . . . C6 . . .", 4)));
    t.voices.push_back(WithPattern(Drum(WaveNoise, 0.1, 0.025, 0.0),
        Repeat(". . C8 .", 8)));
    return RenderTune(t);
}

// snd03: the gates turning -- a rising whirr with a ratchet clacking over it, a third of a second.
static std::vector<double> GatesTurn()
{
    Effect e;
    e.wave = WaveSquare;
    e.duty = 0.35;
    e.dutySweep = 0.6;
    e.frequency = 190.0;
    e.slide = 2.2;
    e.vibratoDepth = 0.12;
    e.vibratoSpeed = 30.0;
    e.attack = 0.01;
    e.sustain = 0.2;
    e.decay = 0.123;
    e.lowPass = 3200.0;
    e.resonance = 0.3;
    std::vector<double> s = RenderEffect(e);

    Tune ratchet;
    ratchet.samplesPerRow = 1470;      // 30 clacks a second
    ratchet.voices.push_back(WithPattern(Drum(WaveNoise, 1.0, 0.012, -2.0), Repeat("C7 . C7 D7 .", 2)));
    MixInto(s, RenderTune(ratchet), 0, 0.5);
    return s;
}

// snd04: fallen into a hazard -- a crackling electric zap that sputters out.
static std::vector<double> HazardZap()
{
    Effect zap;
    zap.wave = WaveSaw;
    zap.frequency = 950.0;
    zap.slide = -7.0;
    zap.repeatTime = 0.075;
    zap.punch = 0.4;
    zap.sustain = 0.3;
    zap.decay = 0.35;
    zap.lowPass = 4500.0;
    zap.lowPassSweep = -1.5;
    std::vector<double> s = RenderEffect(zap);

    Effect sizzle;
    sizzle.wave = WaveNoise;
    sizzle.frequency = 3000.0;
    sizzle.sustain = 0.1;
    sizzle.decay = 0.5;
    sizzle.decayPower = 2;
    sizzle.highPass = 1500.0;
    sizzle.seed = 44;
    MixInto(s, RenderEffect(sizzle), 0, 0.35);
    return s;
}

// snd05: the flip tick -- 50 ms, dry, so ten a second stay ten separate ticks.
static std::vector<double> FlipTick()
{
    Effect e;
    e.wave = WaveSquare;
    e.duty = 0.5;
    e.frequency = 1400.0;
    e.slide = -6.0;
    e.attack = 0.001;
    e.sustain = 0.006;
    e.decay = 0.043;
    e.decayPower = 2;
    e.lowPass = 5000.0;
    return RenderEffect(e);
}

// snd06: an enemy destroyed -- a punchy explosion with a low thump under it.
static std::vector<double> Explosion()
{
    Effect e;
    e.wave = WaveNoise;
    e.frequency = 700.0;
    e.slide = -1.3;
    e.punch = 0.7;
    e.sustain = 0.07;
    e.decay = 0.58;
    e.decayPower = 2;
    e.lowPass = 5000.0;
    e.lowPassSweep = -2.2;
    e.resonance = 0.2;
    e.seed = 66;
    std::vector<double> s = RenderEffect(e);

    Effect thump;
    thump.wave = WaveSine;
    thump.frequency = 120.0;
    thump.slide = -3.0;
    thump.sustain = 0.03;
    thump.decay = 0.3;
    thump.decayPower = 2;
    MixInto(s, RenderEffect(thump), 0, 0.7);
    return s;
}

// snd07: the exit opens -- a quick sparkling run up two octaves.
static std::vector<double> ExitOpens()
{
    Tune t;
    t.samplesPerRow = 2205;            // 50 ms a row
    Voice run = Pulse(0.35, 0.25, 0.05, 0.6, 0.12);
    run.vibratoDepth = 0.012;
    run.vibratoSpeed = 9.0;
    run.vibratoDelay = 0.05;
    t.voices.push_back(WithPattern(run, "C5 E5 G5 C6 E6 G6 - - C7 - - ."));
    t.voices.push_back(WithPattern(Pulse(0.12, 0.125, 0.05, 0.5, 0.12), ". C5 E5 G5 C6 E6 - - G6 - - ."));
    return RenderTune(t);
}

// snd08: stage clear -- a short fanfare that rings out over the hold and the fade.
static std::vector<double> StageClear()
{
    Tune t;
    t.samplesPerRow = 3675;            // a sixteenth at 180 beats a minute
    Voice lead = Pulse(0.3, 0.5, 0.1, 0.65, 0.25);
    lead.vibratoDepth = 0.008;
    lead.vibratoSpeed = 5.5;
    lead.vibratoDelay = 0.25;
    t.voices.push_back(WithPattern(lead, "G4 C5 E5 G5 - E5 G5 - C6 - - - - - - -"));
    t.voices.push_back(WithPattern(Pulse(0.16, 0.25, 0.1, 0.6, 0.25), "E4 G4 C5 E5 - C5 E5 - G5 - - - - - - -"));
    Voice bass = Bass(0.45);
    bass.release = 0.2;
    t.voices.push_back(WithPattern(bass, "C3 - - - - - - - C2 - - - - - - -"));
    t.voices.push_back(WithPattern(Drum(WaveNoise, 0.3, 0.09, -1.0), "C6 . . C6 . C6 . . . . . . . . . ."));
    t.voices.push_back(WithPattern(Drum(WaveNoise, 0.12, 0.6, -0.5), ". . . . . . . . C8 - - - - - - -"));
    t.voices.push_back(WithPattern(Drum(WaveTriangle, 0.6, 0.12, -7.0), "E3 . . . . . . . E3 . . . . . . ."));
    return RenderTune(t);
}

// snd09: a key taken, the menu cursor, the boss's item -- a short bright two-step blip.
static std::vector<double> Blip()
{
    Effect e;
    e.wave = WaveSquare;
    e.duty = 0.5;
    e.frequency = 988.0;
    e.arpeggioRatio = 4.0 / 3.0;
    e.arpeggioTime = 0.04;
    e.punch = 0.3;
    e.attack = 0.001;
    e.sustain = 0.05;
    e.decay = 0.08;
    e.lowPass = 6000.0;
    return RenderEffect(e);
}

// snd10: menu confirm -- a rising fifth, rounder and longer than the cursor's blip.
static std::vector<double> Confirm()
{
    Effect e;
    e.wave = WaveSquare;
    e.duty = 0.25;
    e.frequency = 660.0;
    e.arpeggioRatio = 1.5;
    e.arpeggioTime = 0.07;
    e.punch = 0.4;
    e.attack = 0.002;
    e.sustain = 0.13;
    e.decay = 0.16;
    e.vibratoDepth = 0.01;
    e.vibratoSpeed = 8.0;
    e.lowPass = 5000.0;
    return RenderEffect(e);
}

// snd11: the all-clear tune -- sixteen bars in C at 120 beats a minute, ending on a held chord.
static std::vector<double> AllClear()
{
    Tune t;
    t.samplesPerRow = 11025;           // an eighth at 120 beats a minute

    const std::string melodyA =
        "E5 - G5 - C6 - B5 A5 | G5 - - E5 A5 - G5 E5 | F5 - A5 - C6 - A5 - | G5 - - - D5 - G5 - | "
        "E5 - G5 - C6 - D6 E6 | D6 - C6 - A5 - - - | A5 - F5 - B5 - G5 - | C6 - - - - - . . | ";
    const std::string melodyB =
        "A5 - B5 C6 B5 - A5 - | G5 - - E5 B4 - E5 - | F5 - E5 F5 A5 - C6 - | B5 - - - D6 - - - | "
        "E6 - D6 C6 G5 - E5 - | A5 - C6 - E6 - D6 C6 | C6 - A5 - D6 - B5 - | C6 - - - - - - - ";
    Voice lead = Pulse(0.3, 0.25, 0.15, 0.6, 0.08);
    lead.vibratoDepth = 0.007;
    lead.vibratoSpeed = 5.5;
    lead.vibratoDelay = 0.2;
    lead.release = 0.5;
    t.voices.push_back(WithPattern(lead, melodyA + melodyB));

    const std::string C = "C4 E4 G4 E4 C5 G4 E4 G4 | ", Am = "A3 C4 E4 C4 A4 E4 C4 E4 | ";
    const std::string F = "F3 A3 C4 A3 F4 C4 A3 C4 | ", G = "G3 B3 D4 B3 G4 D4 B3 D4 | ";
    const std::string Em = "E3 G3 B3 G3 E4 B3 G3 B3 | ", FG = "F3 A3 C4 A3 G3 B3 D4 B3 | ";
    Voice arp = Pulse(0.12, 0.125, 0.08, 0.35, 0.05);
    arp.release = 0.6;
    t.voices.push_back(WithPattern(arp,
        C + Am + F + G + C + Am + FG + C + Am + Em + F + G + C + Am + FG + "E5 - - - - - - -"));

    const std::string bC = "C3 - C3 - G2 - C3 - | ", bAm = "A2 - A2 - E2 - A2 - | ";
    const std::string bF = "F2 - F2 - C3 - F2 - | ", bG = "G2 - G2 - D3 - G2 - | ";
    const std::string bEm = "E2 - E2 - B2 - E2 - | ", bFG = "F2 - F2 - G2 - G2 - | ";
    Voice bass = Bass(0.5);
    bass.release = 0.6;
    t.voices.push_back(WithPattern(bass,
        bC + bAm + bF + bG + bC + bAm + bFG + bC + bAm + bEm + bF + bG + bC + bAm + bFG + "C2 - - - - - - -"));

    const std::string kick = "E3 . . . E3 . . . | ", snare = ". . C6 . . . C6 . | ", hat = "C8 . C8 . C8 . C8 . | ";
    t.voices.push_back(WithPattern(Drum(WaveTriangle, 0.6, 0.12, -7.0),
        Repeat(kick, 15) + "E3 . . . . . . ."));
    t.voices.push_back(WithPattern(Drum(WaveNoise, 0.25, 0.12, -1.0),
        Repeat(". . . . . . . . | ", 1) + Repeat(snare, 14) + ". . . . . . . ."));
    t.voices.push_back(WithPattern(Drum(WaveNoise, 0.08, 0.03, 0.0),
        Repeat(". . . . . . . . | ", 2) + Repeat(hat, 13) + ". . . . . . . ."));
    // Cymbals open the bridge and the last bar.
    t.voices.push_back(WithPattern(Drum(WaveNoise, 0.18, 1.6, -0.3),
        Repeat(". . . . . . . . | ", 8) + "C8 - - - - - - - | " + Repeat(". . . . . . . . | ", 6) +
        "C8 - - - - - - -"));
    return RenderTune(t);
}

// snd12: the boss marks its target -- a lock-on: two high beeps and a higher one.
static std::vector<double> BossMarks()
{
    Tune t;
    t.samplesPerRow = 2205;
    t.voices.push_back(WithPattern(Pulse(0.3, 0.5, 0.02, 0.8, 0.015), "G6 . G6 . D7 - - - ."));
    Voice ring = Pulse(0.1, 0.25, 0.02, 0.8, 0.015);
    ring.vibratoDepth = 0.02;
    ring.vibratoSpeed = 25.0;
    t.voices.push_back(WithPattern(ring, "G5 . G5 . D6 - - - ."));
    return RenderTune(t);
}

// snd13: the boss acts on its mark -- a heavy descending zap with a crunch.
static std::vector<double> BossActs()
{
    Effect zap;
    zap.wave = WaveSaw;
    zap.frequency = 320.0;
    zap.slide = -4.0;
    zap.punch = 0.8;
    zap.sustain = 0.06;
    zap.decay = 0.38;
    zap.decayPower = 2;
    zap.lowPass = 2600.0;
    zap.lowPassSweep = -2.5;
    zap.resonance = 0.5;
    std::vector<double> s = RenderEffect(zap);

    Effect crunch;
    crunch.wave = WaveNoise;
    crunch.frequency = 400.0;
    crunch.slide = -2.0;
    crunch.sustain = 0.03;
    crunch.decay = 0.2;
    crunch.decayPower = 2;
    crunch.seed = 13;
    MixInto(s, RenderEffect(crunch), 0, 0.6);
    return s;
}

struct SoundRecipe {
    std::vector<double> (*render)();
    Finish finish;
};

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vortane-makesounds OUTDIR\n");
        return 2;
    }
    const Finish loop{LoudMusic, 0.0, 0.0, true, MusicTop};
    const SoundRecipe recipes[14] = {
        {Summon, {LoudCue, 0.003, 0.01, false, 0.0}},
        {Caught, {LoudMiss, 0.002, 0.02, false, 0.0}},
        {UltimateLoop, loop},
        {GatesTurn, {LoudCue, 0.003, 0.01, false, 0.0}},
        {HazardZap, {LoudMiss, 0.002, 0.02, false, 0.0}},
        {FlipTick, {LoudTick, 0.001, 0.004, false, 0.0}},
        {Explosion, {LoudBlast, 0.001, 0.02, false, 0.0}},
        {ExitOpens, {LoudCue, 0.003, 0.02, false, 0.0}},
        {StageClear, {LoudMusic, 0.003, 0.03, false, MusicTop}},
        {Blip, {LoudBlip, 0.002, 0.008, false, 0.0}},
        {Confirm, {LoudBlip, 0.002, 0.01, false, 0.0}},
        {AllClear, {LoudMusic, 0.003, 0.3, false, MusicTop}},
        {BossMarks, {LoudCue, 0.002, 0.01, false, 0.0}},
        {BossActs, {LoudBlast, 0.001, 0.02, false, 0.0}},
    };
    int failures = 0;
    for (int i = 0; i < 14; ++i) {
        std::vector<double> s = recipes[i].render();
        if (s.empty()) {
            std::fprintf(stderr, "snd%02d: nothing rendered\n", i);
            ++failures;
            continue;
        }
        FinishSound(s, recipes[i].finish);
        char path[4096];
        std::snprintf(path, sizeof path, "%s/snd%02d.wav", argv[1], i);
        if (WriteWave(path, s) != 0) {
            std::fprintf(stderr, "%s: cannot write\n", path);
            ++failures;
            continue;
        }
        double peak = 0.0;
        for (double v : s)
            peak = std::fabs(v) > peak ? std::fabs(v) : peak;
        std::printf("snd%02d  %6.3f s  peak %6.2f dBFS  loudest 100 ms %6.2f dBFS\n", i,
                    static_cast<double>(s.size()) / SynthRate, 20.0 * std::log10(peak), LoudestRmsDb(s));
    }
    return failures ? 1 : 0;
}
