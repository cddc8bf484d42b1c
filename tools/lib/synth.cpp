// synth.cpp -- oscillators, the sfxr-style effect renderer, finishing and the WAVE writer
#include "tools/lib/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

static constexpr double Pi = 3.14159265358979323846;

double Sine(double x)
{
    // k is x/2π rounded, so r lands in -π..π; for x = 7, k = 1 and r ≈ 0.717.
    double k = std::floor(x / (2.0 * Pi) + 0.5);
    double r = x - k * (2.0 * Pi);     // -pi..pi
    // sin(π - r) = sin r folds r into -π/2..π/2, where the series is most accurate.
    if (r > Pi / 2.0)
        r = Pi - r;
    else if (r < -Pi / 2.0)
        r = -Pi - r;
    // Taylor series to x^15: the next term is below 1e-11 on -pi/2..pi/2.
    double r2 = r * r;
    // Horner form of r(1 - r²/3! + r⁴/5! - … + r¹⁴/15!): the coefficients are reciprocal
    // factorials from 15! down to 3!, and multiplying by -r2 alternates the signs.
    double p = 1.0 / 1307674368000.0;
    p = p * -r2 + 1.0 / 6227020800.0;
    p = p * -r2 + 1.0 / 39916800.0;
    p = p * -r2 + 1.0 / 362880.0;
    p = p * -r2 + 1.0 / 5040.0;
    p = p * -r2 + 1.0 / 120.0;
    p = p * -r2 + 1.0 / 6.0;
    p = p * -r2 + 1.0;
    return r * p;
}

double Exp2(double x)
{
    // floor keeps the fraction in 0..1 even for negative x: x = -0.5 gives n = -1 and t = 0.5·ln
    // 2. A 12-term series for e^t then gives 2^fraction, and ldexp scales it by 2^n exactly.
    double n = std::floor(x);
    double t = (x - n) * 0.69314718055994530942;   // 0..ln 2
    double p = 1.0;
    for (int k = 12; k >= 1; --k)
        p = 1.0 + p * t / k;
    return std::ldexp(p, static_cast<int>(n));
}

double NoteFrequency(double semitonesFromA4)
{
    // 12 semitones gives 880 Hz; -9 gives about 261.6 Hz.
    return 440.0 * Exp2(semitonesFromA4 / 12.0);
}

double NoiseSource::Next()
{
    // Xorshift never turns a nonzero state into zero, which is why the constructor replaces a zero
    // seed.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits divided by 2^23 give 0..2 and minus one gives -1 up to just under 1.
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
}

// The correction that rounds off a step of the naive wave where the phase wraps.
static double Blep(double t, double dt)
{
    // Within one dt after the wrap and one dt before it, a quadratic runs from -1 and toward +1,
    // cancelling the naive wave's jump; everywhere else the correction is zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator::Step(double frequency, double duty)
{
    // Capping at 0.45 keeps the two correction windows, dt wide at each end of the period, from
    // overlapping. Above about 19.8 kHz the pitch therefore stops rising.
    double dt = frequency / SynthRate;
    if (dt > 0.45)
        dt = 0.45;
    double v = 0.0;
    switch (wave) {
    case WaveSquare: {
        v = phase < duty ? 1.0 : -1.0;
        // fall is the phase measured from the falling edge at duty, wrapped into 0..1, so a second
        // correction of opposite sign rounds that edge.
        double fall = phase + 1.0 - duty;
        if (fall >= 1.0)
            fall -= 1.0;
        v += Blep(phase, dt) - Blep(fall, dt);
        break;
    }
    case WaveSaw:
        v = 2.0 * phase - 1.0 - Blep(phase, dt);
        break;
    case WaveSine:
        v = Sine(2.0 * Pi * phase);
        break;
    case WaveTriangle:
        v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        break;
    case WaveNoise:
        v = held;
        break;
    }
    if (wave == WaveNoise) {
        // Eight fresh values per period: the pitch sets how bright the hiss is.
        phase += 8.0 * frequency / SynthRate;
        while (phase >= 1.0) {
            phase -= 1.0;
            held = noise.Next();
        }
    } else {
        phase += dt;
        if (phase >= 1.0)
            phase -= 1.0;
    }
    return v;
}

std::vector<double> RenderEffect(const Effect &e)
{
    const double step = 1.0 / SynthRate;
    // This is the length at most; passing below minFrequency ends the loop earlier and returns
    // fewer samples.
    const long total = std::lround((e.attack + e.sustain + e.decay) * SynthRate);
    std::vector<double> out;
    out.reserve(total);

    Oscillator osc(e.wave, e.seed);
    // Drawing a value first means the first noise period sounds a random level rather than 0.
    osc.held = osc.noise.Next();
    double octaves = 0.0, slide = e.slide, ratio = 1.0;
    double sinceRepeat = 0.0, vibratoPhase = 0.0, duty = e.duty;
    double low = 0.0, band = 0.0, highIn = 0.0, highOut = 0.0;
    // Resonance 0 gives damping 1.5 and resonance 0.9 gives 0.24; less damping means a stronger
    // peak at the cutoff.
    const double damping = 1.4 * (1.0 - e.resonance) + 0.1;
    const double highRc = e.highPass > 0.0 ? 1.0 / (2.0 * Pi * e.highPass) : 0.0;
    const double highA = highRc / (highRc + step);

    for (long i = 0; i < total; ++i) {
        double t = i * step;
        // A repeat restarts only pitch, slide and arpeggio; the envelope, duty sweep and vibrato
        // carry on.
        if (e.repeatTime > 0.0 && sinceRepeat >= e.repeatTime) {
            sinceRepeat = 0.0;
            octaves = 0.0;
            slide = e.slide;
            ratio = 1.0;
        }
        if (e.arpeggioTime > 0.0 && sinceRepeat >= e.arpeggioTime)
            ratio = e.arpeggioRatio;
        double frequency = e.frequency * Exp2(octaves) * ratio;
        // The slide is applied after the sample, so the first sample sounds exactly at
        // e.frequency.
        if (e.minFrequency > 0.0 && frequency < e.minFrequency)
            break;
        if (e.vibratoDepth > 0.0) {
            frequency *= 1.0 + e.vibratoDepth * Sine(2.0 * Pi * vibratoPhase);
            vibratoPhase += e.vibratoSpeed * step;
            if (vibratoPhase >= 1.0)
                vibratoPhase -= 1.0;
        }
        double v = osc.Step(frequency, duty);

        octaves += slide * step;
        slide += e.deltaSlide * step;
        sinceRepeat += step;
        duty += e.dutySweep * step;
        // The clamp keeps both square edges at least 2% of a period apart.
        duty = duty < 0.02 ? 0.02 : duty > 0.98 ? 0.98 : duty;

        double envelope;
        // A zero attack or sustain never divides: t < 0 and t < attack + 0 are false from that
        // point on.
        if (t < e.attack) {
            envelope = t / e.attack;
        } else if (t < e.attack + e.sustain) {
            // Punch lifts the level to 1 + punch at the start of the sustain, falling linearly to
            // 1 by its end.
            envelope = 1.0 + e.punch * (1.0 - (t - e.attack) / e.sustain);
        } else {
            double u = 1.0 - (t - e.attack - e.sustain) / e.decay;
            u = u < 0.0 ? 0.0 : u;
            envelope = 1.0;
            for (int k = 0; k < e.decayPower; ++k)
                envelope *= u;
        }

        if (e.lowPass > 0.0) {
            double cutoff = e.lowPass * Exp2(e.lowPassSweep * t);
            cutoff = cutoff < 20.0 ? 20.0 : cutoff > 7000.0 ? 7000.0 : cutoff;
            // Run twice per sample: the state-variable filter stays stable up to 7 kHz.
            double f = 2.0 * Sine(Pi * cutoff / (2.0 * SynthRate));
            for (int pass = 0; pass < 2; ++pass) {
                low += f * band;
                double high = v - low - damping * band;
                band += f * high;
            }
            v = low;
        }
        if (e.highPass > 0.0) {
            // This is a one-pole high-pass, y = a·(y + x - previous x).
            highOut = highA * (highOut + v - highIn);
            highIn = v;
            v = highOut;
        }
        out.push_back(v * envelope * e.volume);
    }
    return out;
}

void MixInto(std::vector<double> &a, const std::vector<double> &b, size_t at, double gain)
{
    // Samples beyond a's old end start at zero before b is added.
    if (a.size() < at + b.size())
        a.resize(at + b.size(), 0.0);
    for (size_t i = 0; i < b.size(); ++i)
        a[at + i] += gain * b[i];
}

static double LoudestRms(const std::vector<double> &s)
{
    // The window is 4410 samples (100 ms) and the hop is 441 (10 ms). Prefix sums of squares let
    // each window's mean be found with one subtraction.
    const size_t window = SynthRate / 10, hop = SynthRate / 100;
    if (s.empty())
        return 0.0;
    std::vector<double> sums(s.size() + 1, 0.0);
    for (size_t i = 0; i < s.size(); ++i)
        sums[i + 1] = sums[i] + s[i] * s[i];
    if (s.size() <= window)
        return std::sqrt(sums[s.size()] / s.size());
    double best = 0.0;
    // Windows start only at multiples of the hop, so up to 440 samples at the very end may fall
    // outside every window.
    for (size_t i = 0; i + window <= s.size(); i += hop) {
        double m = (sums[i + window] - sums[i]) / window;
        best = m > best ? m : best;
    }
    return std::sqrt(best);
}

double LoudestRmsDb(const std::vector<double> &samples)
{
    double rms = LoudestRms(samples);
    // Silence gives -200 dB instead of negative infinity.
    return rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
}

void FinishSound(std::vector<double> &s, const Finish &finish)
{
    if (s.empty())
        return;
    const size_t n = s.size();
    const double step = 1.0 / SynthRate;
    // A loop's filters run one lap to settle before the lap we keep: the state they end
    // it with is the state they start it with, so the seam stays smooth.
    const int laps = finish.loop ? 2 : 1;
    if (finish.lowPass > 0.0) {
        // Two passes of this one-pole filter make the two-pole roll-off.
        const double rc = 1.0 / (2.0 * Pi * finish.lowPass);
        const double a = step / (rc + step);
        for (int pole = 0; pole < 2; ++pole) {
            double y = 0.0;
            // In a loop the first lap only warms y up; samples are overwritten on the last lap
            // alone.
            for (int lap = 0; lap < laps; ++lap) {
                for (size_t i = 0; i < n; ++i) {
                    y += a * (s[i] - y);
                    if (lap == laps - 1)
                        s[i] = y;
                }
            }
        }
    }
    // This 15 Hz one-pole high-pass blocks DC, and in a loop it gets the same warm-up lap before
    // the kept pass.
    const double rc = 1.0 / (2.0 * Pi * 15.0);
    const double a = rc / (rc + step);
    double in = 0.0, out = 0.0;
    for (int lap = 1; lap < laps; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            out = a * (out + s[i] - in);
            in = s[i];
        }
    }
    for (size_t i = 0; i < n; ++i) {
        out = a * (out + s[i] - in);
        in = s[i];
        s[i] = out;
    }
    // Subtracting the mean removes whatever offset the high-pass leaves.
    double mean = 0.0;
    for (double v : s)
        mean += v;
    mean /= n;
    for (double &v : s)
        v -= mean;

    if (!finish.loop) {
        size_t fadeIn = static_cast<size_t>(finish.fadeIn * SynthRate);
        size_t fadeOut = static_cast<size_t>(finish.fadeOut * SynthRate);
        for (size_t i = 0; i < fadeIn && i < n; ++i)
            s[i] *= static_cast<double>(i) / fadeIn;
        for (size_t i = 0; i < fadeOut && i < n; ++i)
            s[n - 1 - i] *= static_cast<double>(i) / fadeOut;
    }

    double peak = 0.0;
    for (double v : s)
        peak = std::fabs(v) > peak ? std::fabs(v) : peak;
    double rms = LoudestRms(s);
    if (peak <= 0.0 || rms <= 0.0)
        return;
    // 0.88 keeps the rounded 16-bit peak a little under -1 dBFS (0.891).
    const double ceiling = 0.88;
    // Exp2(dB/20 · log2 10) equals 10^(dB/20), so -16 dBFS asks for an RMS of about 0.158. When
    // the peak limit applies, the result is quieter than asked.
    double gain = Exp2(finish.loudness / 20.0 * 3.32192809488736234787) / rms;
    if (peak * gain > ceiling)
        gain = ceiling / peak;
    for (double &v : s)
        v *= gain;
}

std::vector<int16_t> ToPcm(const std::vector<double> &samples)
{
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Rounds half up, then clamps: 1.0 becomes 32767 and -1.0 becomes -32767.
        double v = std::floor(samples[i] * 32767.0 + 0.5);
        v = v > 32767.0 ? 32767.0 : v < -32768.0 ? -32768.0 : v;
        pcm[i] = static_cast<int16_t>(v);
    }
    return pcm;
}

static void Put32(unsigned char *p, uint32_t v)
{
    // RIFF fields are little-endian.
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
    p[2] = (v >> 16) & 0xff;
    p[3] = (v >> 24) & 0xff;
}

int WriteWave(const char *path, const std::vector<double> &samples)
{
    std::vector<int16_t> pcm = ToPcm(samples);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<unsigned char> file(44 + dataBytes);
    unsigned char *h = file.data();
    std::copy_n("RIFF", 4, h);
    // The RIFF size counts everything after its first 8 bytes: the 36 remaining header bytes plus
    // the data.
    Put32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    Put32(h + 16, 16);
    // These are two little-endian 16-bit fields in one word, format tag 1 and channel count 1.
    Put32(h + 20, 1 | (1u << 16));     // PCM, one channel
    Put32(h + 24, SynthRate);
    Put32(h + 28, SynthRate * 2);      // bytes per second
    Put32(h + 32, 2 | (16u << 16));    // block align 2, 16 bits
    std::copy_n("data", 4, h + 36);
    Put32(h + 40, dataBytes);
    for (size_t i = 0; i < pcm.size(); ++i) {
        uint16_t v = static_cast<uint16_t>(pcm[i]);
        file[44 + 2 * i] = v & 0xff;
        file[45 + 2 * i] = v >> 8;
    }
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return -1;
    size_t written = std::fwrite(file.data(), 1, file.size(), f);
    int closed = std::fclose(f);
    // fclose is checked as well, since buffered data can still fail to reach the file at close.
    return written == file.size() && closed == 0 ? 0 : -1;
}
