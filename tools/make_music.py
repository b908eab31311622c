#!/usr/bin/env python3
"""Composes and renders Deflect's music: one looping piece per location into
assets/audio/music_<location>.wav (16-bit PCM, mono, 48000 Hz), with the same
synthesis and loudness measure as tools/make_sounds.py.

A small step sequencer: a piece is a tempo, a number of bars and tracks;
each track is an instrument and a pattern of steps (sixteenths), one token a
step: a note name with octave ("C4", "F#3"), "." to hold the note before, or
"-" for silence. Notes are rendered one by one into the loop's buffer, and a
note whose tail runs past the loop's end is wrapped round to its start, so
the last sample leads into the first as any two samples do: the loop has no
seam to hear. The piece is levelled like the effects (MUSIC_LUFS) and the
game plays it lowered under them.
Run from anywhere: python3 tools/make_music.py [--report]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sounds as fx  # noqa: E402

RATE = fx.RATE
MUSIC_LUFS = -17.0
NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
              "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def frequency(name):
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE_INDEX[pitch] + 12 * (octave + 1) - 69) / 12)


# --- instruments: a note of `length` seconds at `freq`, with its own tail ----

def pluck(freq, length):
    """A soft marimba-like pluck: a bright start that mellows."""
    tail = max(length, 0.35)
    body = fx.tone(tail, freq, ((1, 1.0), (4.0, 0.18), (10.0, 0.04)), attack=0.003, decay=0.16)
    return [s * 0.9 for s in body]


def pad(freq, length):
    """A warm pad: slow swell, gently detuned partials, a long release."""
    tail = length + 0.5
    a = fx.tone(tail, freq, ((1, 1.0), (2, 0.35), (3, 0.12)), attack=0.25, decay=2.5, hold=length * 0.6,
                release=0.45)
    b = fx.tone(tail, freq * 1.004, ((1, 0.6), (2, 0.2)), attack=0.3, decay=2.5, hold=length * 0.6, release=0.45)
    return [x + y for x, y in zip(a, b)]


def bass(freq, length):
    tail = length + 0.12
    return fx.tone(tail, freq, ((1, 1.0), (2, 0.3), (3, 0.08)), attack=0.008, decay=0.35, hold=length * 0.5,
                   release=0.1)


def bell_note(freq, length):
    return fx.bell(max(length, 0.8), freq, 0.5, attack=0.002, decay=0.5)


def shaker(_freq, length):
    """A soft off-beat shaker: filtered noise is the instrument itself here."""
    n = fx.noise(0.06, int(length * 1000) + 7)
    return fx.shaped(fx.svf(n, 7000, 1.2, "bp"), fx.envelope(0.06, 0.004, 0.015))


INSTRUMENTS = {"pluck": pluck, "pad": pad, "bass": bass, "bell": bell_note, "shaker": shaker}


# --- the pieces ---------------------------------------------------------------

def tokens(text):
    return text.split()


PIECES = {
    # The meadow: bright, light steps in C major, a skipping pluck over a pad.
    "Meadow": dict(bpm=104, bars=4, tracks=[
        ("pad", 0.22, tokens("C4 . . . . . . . . . . . . . . . " "A3 . . . . . . . . . . . . . . . "
                             "F3 . . . . . . . . . . . . . . . " "G3 . . . . . . . . . . . . . . . ")),
        ("pad", 0.16, tokens("E4 . . . . . . . . . . . . . . . " "C4 . . . . . . . . . . . . . . . "
                             "A3 . . . . . . . . . . . . . . . " "B3 . . . . . . . . . . . . . . . ")),
        ("bass", 0.5, tokens("C2 . . - - - C3 - G2 . . - - - E2 - " "A1 . . - - - A2 - E2 . . - - - C2 - "
                             "F1 . . - - - F2 - C2 . . - - - A1 - " "G1 . . - - - G2 - D2 . . - B1 . - -")),
        ("pluck", 0.42, tokens("E5 - G5 - C6 - G5 - E5 - D5 - C5 - D5 - " "E5 - A5 - C6 - A5 - E5 - C5 - A4 - C5 - "
                               "F5 - A5 - C6 - A5 - F5 - E5 - D5 - C5 - " "D5 - G5 - B5 - G5 - D5 - - - G4 - B4 -")),
        ("shaker", 0.12, tokens("- - C4 - " * 16)),
    ]),
    # The harbour: an easy sway in D dorian, bells like rigging over the water.
    "Harbour": dict(bpm=84, bars=4, tracks=[
        ("pad", 0.22, tokens("D4 . . . . . . . . . . . . . . . " "C4 . . . . . . . . . . . . . . . "
                             "G3 . . . . . . . . . . . . . . . " "A3 . . . . . . . . . . . . . . . ")),
        ("pad", 0.15, tokens("F4 . . . . . . . . . . . . . . . " "E4 . . . . . . . . . . . . . . . "
                             "B3 . . . . . . . . . . . . . . . " "C#4 . . . . . . . . . . . . . . . ")),
        ("bass", 0.5, tokens("D2 . . . - - A2 - D2 . . - - - C3 - " "C2 . . . - - G2 - C2 . . - - - E2 - "
                             "G1 . . . - - D2 - G1 . . - - - B1 - " "A1 . . . - - E2 - A1 . . - C#2 - E2 -")),
        ("bell", 0.3, tokens("A5 - - - F5 - - - D5 - - - - - E5 - " "G5 - - - E5 - - - C5 - - - - - D5 - "
                             "D5 - - - B4 - - - G4 - - - - - A4 - " "E5 - - - C#5 - - - A4 - - - - - - -")),
        ("shaker", 0.08, tokens("- - - - C4 - - - " * 8)),
    ]),
    # The glacier: slow and glassy, A minor with a lifted fourth.
    "Glacier": dict(bpm=72, bars=4, tracks=[
        ("pad", 0.24, tokens("A3 . . . . . . . . . . . . . . . " "F3 . . . . . . . . . . . . . . . "
                             "D3 . . . . . . . . . . . . . . . " "E3 . . . . . . . . . . . . . . . ")),
        ("pad", 0.16, tokens("E4 . . . . . . . . . . . . . . . " "C4 . . . . . . . . . . . . . . . "
                             "A3 . . . . . . . . . . . . . . . " "B3 . . . . . . . . . . . . . . . ")),
        ("bass", 0.42, tokens("A1 . . . . . . . - - - - E2 . . . " "F1 . . . . . . . - - - - C2 . . . "
                              "D2 . . . . . . . - - - - A1 . . . " "E2 . . . . . . . - - - - B1 . . .")),
        ("bell", 0.32, tokens("E6 - - - B5 - - - C6 - - - A5 - - - " "- - - - D#6 - - - C6 - - - A5 - - - "
                              "F5 - - - A5 - - - D6 - - - C6 - - - " "B5 - - - - - - - G#5 - - - - - - -")),
    ]),
}


def render(piece):
    step = 60.0 / piece["bpm"] / 4.0
    steps = piece["bars"] * 16
    total = int(round(steps * step * RATE))
    out = [0.0] * total
    for instrument, gain, pattern in piece["tracks"]:
        if len(pattern) != steps:
            raise SystemExit("a %s track has %d steps, not %d" % (instrument, len(pattern), steps))
        make = INSTRUMENTS[instrument]
        i = 0
        while i < steps:
            note = pattern[i]
            if note in (".", "-"):
                i += 1
                continue
            held = 1
            while i + held < steps and pattern[i + held] == ".":
                held += 1
            sound = make(frequency(note), held * step)
            start = int(round(i * step * RATE))
            for k, s in enumerate(sound):
                out[(start + k) % total] += gain * s  # a tail past the end wraps to the start
            i += held
    return out


def main():
    report = []
    for location, piece in PIECES.items():
        signal = render(piece)
        # No DC blocking or fades here: either would break the wrap-round.
        signal = fx.level(signal, MUSIC_LUFS)
        name = "music_" + location.lower()
        import struct
        import wave
        data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in signal)
        with wave.open(os.path.join(fx.OUT, name + ".wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(data)
        report.append((name, len(signal) / RATE, fx.loudness(signal), fx.peak_db(signal)))
    if "--report" in sys.argv:
        for name, secs, lufs, pk in report:
            print("%-20s %8.3f s %8.2f LUFS %8.2f dBFS" % (name, secs, lufs, pk))


if __name__ == "__main__":
    main()
