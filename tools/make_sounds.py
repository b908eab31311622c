#!/usr/bin/env python3
"""Synthesises Deflect's sound effects into assets/audio as WAV files
(16-bit PCM, mono, 22050 Hz). Only the standard library is used; the noise
is seeded, so every run writes the same files.
Run from anywhere: python3 tools/make_sounds.py
"""

import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")


def envelope(t, length, attack=0.005, decay=None):
    """A quick rise, then an exponential fall that reaches silence at `length`."""
    if t < attack:
        return t / attack
    decay = decay or length / 5.0
    fade = min(1.0, (length - t) / 0.01)  # no click at the end
    return math.exp(-(t - attack) / decay) * max(fade, 0.0)


def tone(freq, length, partials=((1, 1.0),), attack=0.004, decay=None, glide=0.0):
    out = []
    phase = [0.0] * len(partials)
    for i in range(int(length * RATE)):
        t = i / RATE
        f = freq * (1 + glide * t / length)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            s += amp * math.sin(phase[k])
        out.append(s * envelope(t, length, attack, decay))
    return out


def noise(length, seed, cutoff=0.2, decay=None):
    rng = random.Random(seed)
    out, low = [], 0.0
    for i in range(int(length * RATE)):
        low += cutoff * (rng.uniform(-1, 1) - low)  # a one-pole low-pass
        out.append(low * envelope(i / RATE, length, 0.002, decay))
    return out


def mix(*parts, offsets=None):
    offsets = offsets or [0.0] * len(parts)
    n = max(int(o * RATE) + len(p) for p, o in zip(parts, offsets))
    out = [0.0] * n
    for p, o in zip(parts, offsets):
        start = int(o * RATE)
        for i, s in enumerate(p):
            out[start + i] += s
    return out


def write(name, samples, peak=0.7):
    top = max(abs(s) for s in samples) or 1.0
    data = b"".join(struct.pack("<h", int(round(s / top * peak * 32767))) for s in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    bell = ((1, 1.0), (2.76, 0.35), (5.4, 0.12))
    # One hit per kind of block, each its own pitch and colour.
    write("hit_reflector", mix(tone(880, 0.22, bell, decay=0.05), noise(0.03, 1, 0.5)))
    write("hit_flat_reflector", mix(tone(660, 0.2, bell, decay=0.045), noise(0.03, 2, 0.5)))
    write("hit_turn", tone(520, 0.18, ((1, 1.0), (2, 0.3)), decay=0.04, glide=0.25))
    write("hit_tube", mix(tone(330, 0.3, ((1, 1.0), (1.5, 0.4)), decay=0.08, glide=0.4), noise(0.25, 3, 0.05)))
    write("hit_hole", tone(300, 0.35, ((1, 1.0), (2, 0.2)), decay=0.1, glide=-0.6))
    write("hit_gates", mix(tone(1046, 0.25, bell, decay=0.07), tone(1568, 0.25, bell, decay=0.07), offsets=[0, 0.06]))
    write("launch", mix(noise(0.4, 4, 0.12, decay=0.12), tone(220, 0.3, ((1, 1.0),), decay=0.08, glide=1.2)))
    notes = [523.25, 659.25, 783.99, 1046.5]
    write("win", mix(*[tone(f, 0.5, bell, decay=0.15) for f in notes], offsets=[0, 0.12, 0.24, 0.36]))
    write("lose", mix(*[tone(f, 0.45, ((1, 1.0), (2, 0.25)), decay=0.14) for f in (392.0, 329.6, 261.6)],
                      offsets=[0, 0.18, 0.36]))
    write("ui_press", mix(tone(1400, 0.06, ((1, 1.0),), attack=0.001, decay=0.012), noise(0.02, 5, 0.6)), peak=0.5)
    # Touch on the board: a block lifted, settled on a cell, let go off the board
    # (flying back to the panel), and the power slider passing a mark.
    write("pickup", tone(620, 0.12, ((1, 1.0), (2, 0.2)), attack=0.002, decay=0.03, glide=0.5), peak=0.45)
    write("drop", mix(tone(240, 0.14, ((1, 1.0), (3, 0.15)), attack=0.001, decay=0.03), noise(0.04, 6, 0.3)),
          peak=0.55)
    write("miss", tone(520, 0.22, ((1, 1.0),), attack=0.01, decay=0.06, glide=-0.45), peak=0.3)
    write("slider_tick", tone(2000, 0.04, ((1, 1.0),), attack=0.0005, decay=0.006), peak=0.25)


if __name__ == "__main__":
    main()
