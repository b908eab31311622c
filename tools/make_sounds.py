#!/usr/bin/env python3
"""Synthesises Deflect's sound effects into assets/audio as WAV files
(16-bit PCM, mono, 48000 Hz). Only the standard library is used; the noise
is seeded, so every run writes the same files.

Every clip is built from layers, each with its own job:
  attack  a few milliseconds that say "something touched" (a click, a tap,
          a short noise burst only where a real impact has one),
  body    the tone that says what was touched (its pitch and timbre),
  tail    the decay or the ring that says how big or hollow it is.
Noise is used, always filtered, only where air or friction is heard: the
launch's whoosh, the tube's rush, the puff of the hole, the air leaving the
ball at the exit limit, the fly-back of a missed drop.

Loudness. Each clip is levelled to one target loudness (TARGET_LUFS, the
win one LU above it and the lose one below), measured as the integrated
loudness of ITU-R BS.1770: K-weighting (a high shelf and a high pass),
mean square over 400 ms blocks every 100 ms, an absolute gate at -70 LUFS
and a relative gate 10 LU under the mean of the blocks above it. A clip
shorter than one block is measured as one block (padded with silence), as a
short sound is heard over about that long. After levelling, a look-ahead
peak limiter keeps the sample peak under PEAK_CEILING_DB; levelling and
limiting alternate until both hold. The test tests/engine/audio/
sound_clips_test.cpp measures the same way in C++.

Everything is made at 48 kHz, the rate the devices mix at, so nothing is
resampled on its way out, and no partial is made above 18 kHz.
Run from anywhere: python3 tools/make_sounds.py [--report]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 48000
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")

TARGET_LUFS = -17.0
WIN_OFFSET_LU = 1.0
LOSE_OFFSET_LU = -1.0
PEAK_CEILING_DB = -1.5
MAX_PARTIAL_HZ = 18000.0


def samples(seconds):
    return int(round(seconds * RATE))


# --- sources -----------------------------------------------------------------

def envelope(length, attack=0.002, decay=0.1, hold=0.0, release=0.006):
    """Raised-cosine rise over `attack`, `hold` at the top, then an
    exponential fall (time constant `decay`); the last `release` seconds fade
    to exactly zero so the clip never ends on a step."""
    n = samples(length)
    na, nh, nr = max(1, samples(attack)), samples(hold), max(1, samples(release))
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        if i < na:
            e = 0.5 - 0.5 * math.cos(math.pi * i / na)
        elif i < na + nh:
            e = 1.0
        else:
            e = math.exp(-(t - (na + nh) / RATE) / decay)
        if i >= n - nr:
            e *= 0.5 - 0.5 * math.cos(math.pi * (n - i) / nr)
        out[i] = e
    return out


def tone(length, freq, partials=((1, 1.0),), glide_to=None, curve=1.0, vibrato=(0.0, 0.0), **env):
    """Additive tone: `partials` are (ratio, amplitude); the fundamental
    glides from `freq` to `glide_to` (shaped by `curve`); partials above
    MAX_PARTIAL_HZ are left out, so the tone never aliases."""
    n = samples(length)
    e = envelope(length, **env)
    phases = [0.0] * len(partials)
    vib_rate, vib_depth = vibrato
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        f = freq
        if glide_to is not None:
            f = freq + (glide_to - freq) * (i / max(1, n - 1)) ** curve
        if vib_depth:
            f *= 1.0 + vib_depth * math.sin(2 * math.pi * vib_rate * t)
        s = 0.0
        for k, (ratio, amp) in enumerate(partials):
            fk = f * ratio
            phases[k] += 2 * math.pi * fk / RATE
            if fk < MAX_PARTIAL_HZ:
                s += amp * math.sin(phases[k])
        out[i] = s * e[i]
    return out


def bell(length, freq, brightness=1.0, **env):
    """An inharmonic struck-metal tone; the upper modes die faster."""
    modes = ((1.0, 1.0, 1.0), (2.76, 0.45 * brightness, 0.45), (5.40, 0.22 * brightness, 0.25), (8.93, 0.10 * brightness, 0.15))
    decay = env.pop("decay", 0.3)
    out = [0.0] * samples(length)
    for ratio, amp, life in modes:
        layer = tone(length, freq * ratio, decay=decay * life, **env)
        for i, s in enumerate(layer):
            out[i] += amp * s
    return out


def noise(length, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(length))]


def svf(signal, cutoff, q=0.707, mode="lp"):
    """Zavalishin's state-variable filter (stable while its cutoff moves).
    `cutoff` is a number in Hz or a function of the time in seconds."""
    ic1 = ic2 = 0.0
    out = [0.0] * len(signal)
    k = 1.0 / q
    for i, x in enumerate(signal):
        fc = cutoff(i / RATE) if callable(cutoff) else cutoff
        fc = min(max(fc, 10.0), RATE * 0.45)
        g = math.tan(math.pi * fc / RATE)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2, a3 = g * a1, g * g * a1
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1, ic2 = 2 * v1 - ic1, 2 * v2 - ic2
        out[i] = {"lp": v2, "bp": v1 * k, "hp": x - k * v1 - v2}[mode]
    return out


def shaped(signal, env):
    return [s * e for s, e in zip(signal, env)]


def sweep(start, end, length, curve=1.0):
    """A function of time going from `start` to `end` over `length` (geometric)."""
    return lambda t: start * (end / start) ** (min(t / length, 1.0) ** curve)


def mix(*layers):
    """Layers as (signal, gain, offset seconds)."""
    n = max(samples(o) + len(s) for s, _, o in layers)
    out = [0.0] * n
    for s, g, o in layers:
        start = samples(o)
        for i, v in enumerate(s):
            out[start + i] += g * v
    return out


# --- loudness and peaks ------------------------------------------------------

def k_weighting(rate):
    """The two BS.1770 pre-filter stages as biquads (b, a) for any rate."""
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = ([1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf, highpass


def biquad(signal, b, a):
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(signal)
    for i, x in enumerate(signal):
        y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def loudness(signal, rate=RATE):
    """Integrated loudness (LUFS) of one channel, as the module text says."""
    (b1, a1), (b2, a2) = k_weighting(rate)
    y = biquad(biquad(signal, b1, a1), b2, a2)
    block, step = int(0.4 * rate), int(0.1 * rate)
    if len(y) < block:
        y = y + [0.0] * (block - len(y))
    squares = [v * v for v in y]
    powers = []
    for start in range(0, len(y) - block + 1, step):
        powers.append(sum(squares[start:start + block]) / block)
    lufs = lambda p: -0.691 + 10 * math.log10(p) if p > 0 else -math.inf
    gated = [p for p in powers if lufs(p) > -70.0]
    if not gated:
        return -math.inf
    relative = lufs(sum(gated) / len(gated)) - 10.0
    gated = [p for p in gated if lufs(p) > relative]
    return lufs(sum(gated) / len(gated))


def peak_db(signal):
    top = max(abs(s) for s in signal)
    return 20 * math.log10(top) if top > 0 else -math.inf


def limit(signal, ceiling_db, lookahead=0.002, release=0.05):
    """A look-ahead peak limiter: the gain reaches what the coming peak needs
    before the peak arrives (a raised-cosine ramp over `lookahead`) and
    recovers exponentially."""
    ceiling = 10 ** (ceiling_db / 20)
    n, la = len(signal), max(1, samples(lookahead))
    need = [min(1.0, ceiling / abs(s)) if s else 1.0 for s in signal]
    # the gain at i must be at most the need of every sample within the look-ahead
    gain = [1.0] * n
    for i in range(n - 1, -1, -1):
        if need[i] < 1.0:
            for j in range(max(0, i - la), i + 1):
                w = 0.5 - 0.5 * math.cos(math.pi * (j - (i - la)) / la)
                gain[j] = min(gain[j], 1.0 - (1.0 - need[i]) * w)
    coeff = math.exp(-1.0 / (release * RATE))
    g, out = 1.0, [0.0] * n
    for i in range(n):
        g = min(gain[i], g * coeff + (1 - coeff))
        out[i] = signal[i] * g * 0.999
    return out


def level(signal, target):
    """Scales to `target` LUFS with the sample peak under the ceiling."""
    for _ in range(24):
        gain = 10 ** ((target - loudness(signal)) / 20)
        signal = [s * gain for s in signal]
        if peak_db(signal) <= PEAK_CEILING_DB:
            return signal
        signal = limit(signal, PEAK_CEILING_DB - 0.1)
    raise SystemExit("cannot level a clip to %.1f LUFS under the peak ceiling" % target)


def dc_block(signal):
    out, x1, y1 = [0.0] * len(signal), 0.0, 0.0
    r = math.exp(-2 * math.pi * 15.0 / RATE)
    for i, x in enumerate(signal):
        y1 = x - x1 + r * y1
        x1 = x
        out[i] = y1
    return out


def write(name, signal, target=TARGET_LUFS, report=None):
    signal = level(dc_block(signal), target)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in signal)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    if report is not None:
        report.append((name, len(signal) / RATE, loudness(signal), peak_db(signal)))


# --- the clips ---------------------------------------------------------------

def ui_press():
    attack = shaped(svf(noise(0.006, 11), 5000, 1.2, "bp"), envelope(0.006, 0.0005, 0.0015))
    body = tone(0.14, 1180, ((1, 1.0), (2.0, 0.25)), glide_to=880, curve=0.3, attack=0.002, decay=0.035)
    tail = tone(0.16, 590, ((1, 1.0), (2, 0.2)), attack=0.004, decay=0.05)
    return mix((attack, 0.4, 0), (body, 1.0, 0), (tail, 0.55, 0))


def pickup():
    attack = tone(0.01, 2400, attack=0.0005, decay=0.003)
    body = tone(0.16, 480, ((1, 1.0), (2, 0.35), (3, 0.1)), glide_to=960, curve=0.6, attack=0.004, decay=0.06)
    tail = tone(0.22, 1440, attack=0.01, decay=0.06)
    return mix((attack, 0.35, 0), (body, 1.0, 0), (tail, 0.18, 0.05))


def drop():
    attack = shaped(svf(noise(0.012, 21), 1800, 1.0, "bp"), envelope(0.012, 0.0005, 0.004))
    body = tone(0.2, 330, ((1, 1.0), (2.0, 0.3), (3.0, 0.08)), glide_to=200, curve=0.25, attack=0.0015, decay=0.06)
    tail = tone(0.25, 150, attack=0.003, decay=0.07)
    return mix((attack, 0.6, 0), (body, 1.0, 0), (tail, 0.5, 0.004))


def miss():
    # A fly-back: a falling whistle over the rush of air, ending in a soft landing.
    air = shaped(svf(noise(0.34, 31), sweep(2600, 700, 0.34), 2.5, "bp"), envelope(0.34, 0.06, 0.15, hold=0.05))
    body = tone(0.3, 760, ((1, 1.0), (2, 0.2)), glide_to=300, curve=0.8, vibrato=(9, 0.02), attack=0.015, decay=0.12)
    landing = tone(0.14, 180, glide_to=140, attack=0.001, decay=0.04)
    return mix((air, 0.5, 0), (body, 0.8, 0), (landing, 0.6, 0.27))


def slider_tick():
    attack = shaped(svf(noise(0.004, 41), 3500, 1.5, "bp"), envelope(0.004, 0.0003, 0.001))
    body = tone(0.09, 2100, ((1, 1.0), (2.3, 0.2)), attack=0.001, decay=0.02)
    tail = tone(0.12, 1050, ((1, 1.0), (1.5, 0.3)), attack=0.003, decay=0.035)
    return mix((attack, 0.35, 0), (body, 1.0, 0), (tail, 0.6, 0))


def launch():
    # A thump from the sling, the whoosh of the ball leaving, a rising tone of the power.
    thump = tone(0.16, 110, ((1, 1.0), (2, 0.15)), glide_to=55, curve=0.5, attack=0.001, decay=0.05)
    whoosh = shaped(svf(noise(0.45, 51), sweep(350, 3200, 0.3, 0.7), 1.8, "bp"), envelope(0.45, 0.03, 0.12, hold=0.06))
    rise = tone(0.3, 300, ((1, 1.0), (2, 0.3)), glide_to=720, curve=0.7, attack=0.01, decay=0.09)
    return mix((thump, 0.9, 0), (whoosh, 0.55, 0.01), (rise, 0.35, 0.02))


def hit_reflector():
    attack = shaped(svf(noise(0.005, 61), 6000, 0.9, "hp"), envelope(0.005, 0.0003, 0.0012))
    body = bell(0.5, 740, attack=0.0008, decay=0.22)
    tail = tone(0.5, 370, attack=0.002, decay=0.09)
    return mix((attack, 0.35, 0), (body, 1.0, 0), (tail, 0.25, 0))


def hit_flat_reflector():
    attack = shaped(svf(noise(0.004, 71), 7000, 0.9, "hp"), envelope(0.004, 0.0003, 0.001))
    body = tone(0.38, 1108, ((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08)), attack=0.0006, decay=0.12)
    tail = tone(0.38, 1662, attack=0.003, decay=0.1)
    return mix((attack, 0.3, 0), (body, 1.0, 0), (tail, 0.2, 0))


def hit_turn():
    # A wooden knock with a little bend: the tile turning under the ball.
    attack = tone(0.012, 2093, attack=0.0004, decay=0.003)
    body = tone(0.26, 523, ((1, 1.0), (3.93, 0.3), (9.2, 0.05)), glide_to=587, curve=0.5, attack=0.001, decay=0.08)
    tail = tone(0.25, 262, attack=0.004, decay=0.07)
    return mix((attack, 0.3, 0), (body, 1.0, 0), (tail, 0.35, 0))


def hit_tube():
    # The rush of air in a hollow tube with its resonance rising as the ball runs in.
    rush = shaped(svf(noise(0.55, 81), sweep(420, 1100, 0.5), 5.0, "bp"), envelope(0.55, 0.04, 0.18, hold=0.08))
    body = tone(0.5, 196, ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)), glide_to=262, curve=0.8, attack=0.02, decay=0.16)
    attack = tone(0.03, 784, attack=0.001, decay=0.008)
    return mix((attack, 0.3, 0), (rush, 0.6, 0), (body, 0.7, 0.005))


def hit_hole():
    # A swallow: a falling gulp, a dull knock at the bottom and a little puff of air.
    gulp = tone(0.34, 420, ((1, 1.0), (2, 0.25)), glide_to=70, curve=0.55, attack=0.01, decay=0.12, hold=0.05)
    knock = tone(0.16, 90, attack=0.001, decay=0.04)
    puff = shaped(svf(noise(0.2, 91), sweep(1400, 300, 0.2), 0.9, "lp"), envelope(0.2, 0.004, 0.05))
    return mix((gulp, 1.0, 0), (knock, 0.8, 0.3), (puff, 0.4, 0.3))


def hit_gates():
    attack = tone(0.01, 3136, attack=0.0004, decay=0.003)
    low = bell(0.6, 1318.5, 0.6, attack=0.001, decay=0.25)
    high = bell(0.6, 1975.5, 0.6, attack=0.001, decay=0.25)
    return mix((attack, 0.25, 0), (low, 0.8, 0), (high, 0.7, 0.07))


def limit_stop():
    # Deflating: a buzzing tone sinking and closing while air escapes.
    buzz = tone(0.8, 310, tuple((h, 1.0 / h) for h in range(1, 12)), glide_to=85, curve=0.7,
                vibrato=(7, 0.03), attack=0.01, decay=0.35, hold=0.1)
    buzz = svf(buzz, sweep(3000, 300, 0.8), 0.9, "lp")
    air = shaped(svf(noise(0.7, 101), sweep(5000, 1500, 0.7), 1.2, "bp"), envelope(0.7, 0.02, 0.22, hold=0.08))
    plop = tone(0.12, 120, glide_to=80, attack=0.001, decay=0.04)
    return mix((buzz, 0.9, 0), (air, 0.25, 0), (plop, 0.5, 0.72))


def win():
    notes = (523.25, 659.25, 783.99, 1046.5)
    layers = []
    for i, f in enumerate(notes):
        layers.append((bell(0.9, f, 0.7, attack=0.002, decay=0.3), 0.7, 0.11 * i))
        layers.append((tone(0.9, f * 2, attack=0.002, decay=0.12), 0.15, 0.11 * i))
    chord = [0.0] * samples(1.2)
    for f in (523.25, 659.25, 783.99):
        for i, s in enumerate(tone(1.2, f, ((1, 1.0), (2, 0.3), (3, 0.1)), attack=0.05, decay=0.4, hold=0.1)):
            chord[i] += s
    sparkle = shaped(svf(noise(0.5, 111), 9000, 2.0, "bp"), envelope(0.5, 0.05, 0.12))
    layers.append((chord, 0.35, 0.44))
    layers.append((sparkle, 0.06, 0.44))
    return mix(*layers)


def lose():
    # Three soft falling notes and a sigh: clear, not punishing.
    soft = ((1, 1.0), (3, 0.15), (5, 0.05))
    layers = []
    for i, f in enumerate((392.0, 329.63, 261.63)):
        layers.append((tone(0.6, f, soft, attack=0.012, decay=0.22), 0.8, 0.2 * i))
    sigh = tone(0.7, 261.63, soft, glide_to=233.08, curve=1.5, attack=0.03, decay=0.3, hold=0.1)
    layers.append((sigh, 0.6, 0.4))
    return mix(*layers)


CLIPS = {
    "ui_press": ui_press, "pickup": pickup, "drop": drop, "miss": miss, "slider_tick": slider_tick,
    "launch": launch, "hit_reflector": hit_reflector, "hit_flat_reflector": hit_flat_reflector,
    "hit_turn": hit_turn, "hit_tube": hit_tube, "hit_hole": hit_hole, "hit_gates": hit_gates,
    "limit_stop": limit_stop, "win": win, "lose": lose,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    report = []
    for name, make in CLIPS.items():
        target = TARGET_LUFS + (WIN_OFFSET_LU if name == "win" else LOSE_OFFSET_LU if name == "lose" else 0.0)
        write(name, make(), target, report)
    if "--report" in sys.argv:
        print("%-20s %8s %8s %8s" % ("clip", "seconds", "LUFS", "peak dB"))
        for name, secs, lufs, pk in report:
            print("%-20s %8.3f %8.2f %8.2f" % (name, secs, lufs, pk))


if __name__ == "__main__":
    main()
