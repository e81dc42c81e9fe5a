#!/usr/bin/env python3
"""Synthesises the two WAVE sounds into resources/WAVE/.

A_Click: PCM mono 22050 Hz 8-bit, 3327 samples (about 0.15 s), a soft wooden
click. A_Start: PCM mono 22050 Hz 16-bit, about 4.1 s, a short brass fanfare
over a timpani roll. Run: python3 resources/make_sounds.py
"""

import math
import os
import random
import struct

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "WAVE")


def write_wav(path, samples, bits):
    """samples are floats in -1..1; 8-bit data is unsigned, 16-bit signed."""
    if bits == 8:
        data = bytes(max(0, min(255, int(round(128 + s * 127)))) for s in samples)
    else:
        data = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32767))))) for s in samples)
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * block, block, bits)
    riff = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        riff += b"\0"
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(riff)) + riff)


def click():
    n = 3327
    rnd = random.Random(1)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.0015)
        body = (0.55 * math.sin(2 * math.pi * 1180 * t) * math.exp(-t / 0.018)
                + 0.30 * math.sin(2 * math.pi * 2650 * t + 0.6) * math.exp(-t / 0.009)
                + 0.20 * math.sin(2 * math.pi * 520 * t) * math.exp(-t / 0.035))
        tick = rnd.uniform(-1, 1) * math.exp(-t / 0.0012) * 0.35
        out.append(0.85 * attack * body + tick)
    # a short fade so the sound ends on silence
    for i in range(200):
        out[n - 1 - i] *= i / 200
    return out


def note_freq(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


def brass(buf, start, length, freq, amp, vib=5.2):
    """A brass-like tone: harmonics whose brightness follows the envelope."""
    s0 = int(start * RATE)
    n = int(length * RATE)
    release = min(0.25, length * 0.4)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.035) * (1.0 if t < length - release else max(0.0, (length - t) / release))
        env *= 0.85 + 0.15 * math.exp(-t / 0.08)
        f = freq * (1 + 0.004 * math.sin(2 * math.pi * vib * t) * min(1.0, t / 0.3))
        phase += 2 * math.pi * f / RATE
        bright = 0.35 + 0.65 * env
        v = 0.0
        for k in range(1, 9):
            v += math.sin(k * phase) * (bright ** (k - 1)) / k
        if 0 <= s0 + i < len(buf):
            buf[s0 + i] += amp * env * v


def timpani(buf, start, length, freq, amp, roll=False):
    rnd = random.Random(int(start * 1000))
    s0 = int(start * RATE)
    n = int(length * RATE)
    hits = [0.0]
    if roll:
        hits = [k * 0.055 for k in range(int(length / 0.055))]
    for h in hits:
        ha = amp * (0.55 + 0.45 * rnd.random()) * (min(1.0, 0.3 + h / length) if roll else 1.0)
        h0 = s0 + int(h * RATE)
        for i in range(int(0.9 * RATE)):
            t = i / RATE
            v = (math.sin(2 * math.pi * freq * t) * math.exp(-t / 0.35)
                 + 0.5 * math.sin(2 * math.pi * freq * 1.5 * t) * math.exp(-t / 0.2)
                 + rnd.uniform(-1, 1) * 0.3 * math.exp(-t / 0.01))
            if h0 + i < min(len(buf), s0 + n + int(0.9 * RATE)):
                buf[h0 + i] += ha * v


def fanfare():
    length = 4.1
    buf = [0.0] * int(length * RATE)
    # pick-up triplets, a rising call, then the held chord
    motif = [(0.00, 0.14, "G4"), (0.15, 0.14, "G4"), (0.30, 0.14, "G4"), (0.45, 0.55, "C5"),
             (1.00, 0.30, "G4"), (1.30, 0.30, "C5"), (1.60, 0.45, "E5"), (2.05, 2.00, "G5")]
    for start, dur, name in motif:
        brass(buf, start, dur, note_freq(name), 0.22)
    for name, amp in (("C5", 0.12), ("E5", 0.11), ("C4", 0.12)):
        brass(buf, 2.05, 2.0, note_freq(name), amp, vib=4.6)
    timpani(buf, 0.45, 0.4, note_freq("C2") * 2, 0.25)
    timpani(buf, 1.60, 0.4, note_freq("G2"), 0.2)
    timpani(buf, 2.05, 1.3, note_freq("C2") * 2, 0.12, roll=True)
    timpani(buf, 3.40, 0.4, note_freq("C2") * 2, 0.3)
    peak = max(abs(v) for v in buf)
    out = [0.85 * v / peak for v in buf]
    for i in range(600):
        out[len(out) - 1 - i] *= i / 600
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write_wav(os.path.join(OUT, "A_Click.wav"), click(), 8)
    write_wav(os.path.join(OUT, "A_Start.wav"), fanfare(), 16)


if __name__ == "__main__":
    main()
