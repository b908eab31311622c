#pragma once
// Loudness of a sound as a listener hears it, for tests of the game's clips
// and of what the audio device plays.
//
// IntegratedLoudness follows ITU-R BS.1770: each channel is K-weighted (a
// high shelf of +4 dB above about 1.7 kHz and a high pass at 38 Hz, as two
// biquads made for the sample rate), its mean square is taken over 400 ms
// blocks every 100 ms and summed over the channels (weight 1 each), blocks
// under -70 LUFS are dropped, then blocks more than 10 LU under the mean of
// the rest. A sound shorter than one block is measured as one block, padded
// with silence. tools/make_sounds.py levels the clips with the same measure.
//
// HighBandShare: the share of a mono sound's energy above `hz`, in dB, from a
// plain FFT of the whole sound (zero-padded to a power of two).

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <vector>

namespace loudness {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two K-weighting stages for `rate` samples per second.
inline void KWeighting(double rate, Biquad& shelf, Biquad& highPass) {
    const double pi = 3.14159265358979323846;
    double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(pi * f0 / rate), vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    f0 = 38.13547087602444, q = 0.5003270373238773;
    k = std::tan(pi * f0 / rate);
    a0 = 1 + k / q + k * k;
    highPass = {1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// Interleaved 16-bit samples; -infinity for silence.
inline double IntegratedLoudness(const std::vector<std::int16_t>& samples, int rate, int channels) {
    const std::size_t frames = samples.size() / std::size_t(channels);
    const std::size_t block = std::size_t(0.4 * rate), step = std::size_t(0.1 * rate);
    const std::size_t padded = std::max(frames, block);
    std::vector<double> power(padded, 0.0);  // K-weighted square, summed over channels
    for (int c = 0; c < channels; ++c) {
        Biquad shelf{}, highPass{};
        KWeighting(rate, shelf, highPass);
        for (std::size_t i = 0; i < padded; ++i) {
            double x = i < frames ? samples[i * std::size_t(channels) + std::size_t(c)] / 32768.0 : 0.0;
            double y = highPass.Step(shelf.Step(x));
            power[i] += y * y;
        }
    }
    std::vector<double> prefix(padded + 1, 0.0);
    for (std::size_t i = 0; i < padded; ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= padded; start += step)
        blocks.push_back((prefix[start + block] - prefix[start]) / double(block));
    auto lufs = [](double p) { return p > 0 ? -0.691 + 10 * std::log10(p) : -std::numeric_limits<double>::infinity(); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double p : blocks)
            if (lufs(p) > gate) sum += p, ++n;
        return n ? sum / n : 0.0;
    };
    double ungated = gatedMean(-70.0);
    if (ungated <= 0) return -std::numeric_limits<double>::infinity();
    return lufs(gatedMean(lufs(ungated) - 10.0));
}

// The largest |sample| in dB of full scale.
inline double PeakDb(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak ? 20 * std::log10(peak / 32768.0) : -std::numeric_limits<double>::infinity();
}

inline double HighBandShare(const std::vector<std::int16_t>& mono, int rate, double hz) {
    std::size_t n = 1;
    while (n < mono.size()) n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < mono.size(); ++i) a[i] = mono[i] / 32768.0;
    for (std::size_t i = 1, j = 0; i < n; ++i) {  // bit reversal, then radix-2 butterflies
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w = std::polar(1.0, -2 * 3.14159265358979323846 / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v, a[i + k + len / 2] = u - v;
            }
        }
    }
    double high = 0, all = 0;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        double e = std::norm(a[k]);
        all += e;
        if (double(k) * rate / double(n) > hz) high += e;
    }
    return high > 0 ? 10 * std::log10(high / all) : -std::numeric_limits<double>::infinity();
}

}  // namespace loudness
