#!/usr/bin/env python3
"""Writes the program's ring and message tones (16-bit mono PCM WAV).

Run from anywhere: python3 make_tones.py [output folder]; the default is the
folder of this script. The output is the same on every run.
"""
import math
import os
import struct
import sys
import wave

RATE = 16000


def tone(freqs, seconds, volume=0.5, attack=0.01, release=0.05):
    """A chord of sine waves with a short fade in and out."""
    count = int(RATE * seconds)
    out = []
    for n in range(count):
        t = n / RATE
        envelope = min(1.0, t / attack, (seconds - t) / release)
        value = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        out.append(volume * max(0.0, envelope) * value)
    return out


def chime(freq, seconds, volume=0.5, decay=6.0):
    """A struck tone: sharp start, exponential decay, a soft overtone."""
    count = int(RATE * seconds)
    out = []
    for n in range(count):
        t = n / RATE
        env = math.exp(-decay * t) * min(1.0, t / 0.003)
        value = 0.8 * math.sin(2 * math.pi * freq * t) + 0.2 * math.sin(2 * math.pi * 2.76 * freq * t)
        out.append(volume * env * value)
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(path, samples):
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def classic_ring():
    # Two bursts of a warbling two-tone bell, then a pause; loops cleanly.
    burst = []
    for i in range(10):
        burst += tone([440, 480] if i % 2 == 0 else [480, 620], 0.04, 0.45, 0.004, 0.004)
    return burst + silence(0.2) + burst + silence(1.2)


def digital_ring():
    beep = tone([1400], 0.08, 0.4, 0.005, 0.01)
    gap = silence(0.06)
    return (beep + gap) * 4 + silence(1.0)


def melody_ring():
    notes = [659, 784, 880, 784, 659, 587, 659]
    out = []
    for f in notes:
        out += chime(f, 0.22, 0.5, 5.0)
    return out + silence(0.6)


def ding_dong():
    return chime(988, 0.35, 0.55, 5.0) + chime(784, 0.6, 0.55, 4.0)


def droplet():
    out = []
    for f in (1760, 2349):
        out += chime(f, 0.18, 0.45, 14.0)
    return out + silence(0.05)


TONES = {
    "ring/经典.wav": classic_ring,
    "ring/电子.wav": digital_ring,
    "ring/旋律.wav": melody_ring,
    "sms/叮咚.wav": ding_dong,
    "sms/水滴.wav": droplet,
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, make in TONES.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write(path, make())
        print(path, os.path.getsize(path))


if __name__ == "__main__":
    main()
