"""The game's sounds, synthesized: short effects and a calm looping tune.

Each is rendered to 16-bit mono PCM and encoded with Debian's encoders into
the container its file name says: "oggenc" (vorbis-tools) for ".ogg", "lame"
for ".mp3". Both are given fixed settings (and oggenc a fixed stream serial),
so the same encoders give the same bytes.
"""

import math
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def env(n, attack=0.005, release=0.1, total=None):
    """Attack / exponential-release envelope over n samples."""
    t = np.arange(n) / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    total = total or n / RATE
    return a * np.exp(-t / max(release, 1e-4)) * np.clip((total - t) / 0.004, 0, 1)


def tone(freq, seconds, shape="sine", release=0.2, attack=0.005):
    t = t_axis(seconds)
    f = np.asarray(freq) if np.ndim(freq) else freq
    phase = 2 * np.pi * (np.cumsum(np.broadcast_to(f, t.shape)) / RATE)
    if shape == "sine":
        w = np.sin(phase)
    elif shape == "soft":  # a few harmonics, gently falling
        w = np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.12 * np.sin(3 * phase)
    else:  # "bell"
        w = np.sin(phase) + 0.4 * np.sin(2.76 * phase) * np.exp(-t * 6) + 0.2 * np.sin(5.4 * phase) * np.exp(-t * 9)
    return w * env(len(t), attack, release)


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(RATE * seconds))


def lowpass(x, k):
    """One-pole low pass; k in (0, 1], smaller is darker."""
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc += k * (v - acc)
        y[i] = acc
    return y


def place(buf, sig, at):
    i = int(at * RATE)
    j = min(len(buf), i + len(sig))
    buf[i:j] += sig[: j - i]


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


# ---- the sounds ------------------------------------------------------------------------
def click():
    s = tone(1500, 0.05, "sine", release=0.012) * 0.8
    s += tone(750, 0.05, "sine", release=0.02) * 0.3
    return s


def attack():
    n = noise(0.22, 11)
    sweep = np.linspace(0.6, 0.05, len(n))
    out = np.empty_like(n)
    acc = 0.0
    for i, v in enumerate(n):  # a swoosh whose brightness falls
        acc += sweep[i] * (v - acc)
        out[i] = acc
    out *= env(len(n), 0.01, 0.08) * 1.6
    out += tone(np.linspace(160, 60, len(n)), 0.22, "sine", release=0.07) * 0.8
    return out


def die():
    t = t_axis(0.6)
    f = np.linspace(520, 110, len(t))
    s = tone(f, 0.6, "soft", release=0.3) * (0.75 + 0.25 * np.sin(2 * np.pi * 9 * t))
    return s * 0.6


def end():
    buf = np.zeros(int(RATE * 1.4))
    for i, n in enumerate((72, 76, 79, 84)):
        place(buf, tone(note(n), 0.9 if i == 3 else 0.4, "bell", release=0.35 if i == 3 else 0.15) * 0.45, i * 0.14)
    place(buf, tone(note(60), 1.0, "soft", release=0.5) * 0.25, 0.42)
    return buf


def powerup():
    buf = np.zeros(int(RATE * 0.8))
    for i, n in enumerate((67, 71, 74, 79, 83, 86)):
        place(buf, tone(note(n), 0.3, "bell", release=0.12) * 0.35, i * 0.06)
    return buf


def visible():
    buf = np.zeros(int(RATE * 0.5))
    place(buf, tone(note(88), 0.45, "bell", release=0.18) * 0.4, 0)
    place(buf, tone(note(91), 0.4, "bell", release=0.15) * 0.3, 0.07)
    return buf


def music():
    """A calm tune in a pentatonic scale, 16 bars of 3/4 at 84 beats a minute.
    The loop is seamless: tails that pass the end are folded onto the start."""
    beat = 60 / 84
    bars = 16
    total = bars * 3 * beat
    buf = np.zeros(int(RATE * total))
    chords = [(57, 64, 69), (53, 60, 65), (48, 55, 64), (55, 62, 67)]  # Am F C G
    scale = [69, 72, 74, 76, 79, 81, 84]
    rng = np.random.default_rng(84)
    tail = np.zeros(int(RATE * 4))
    for bar in range(bars):
        ch = chords[bar % 4]
        start = bar * 3 * beat
        pad = sum(tone(note(n), 3 * beat + 1.5, "soft", release=1.2, attack=0.3) for n in ch) * 0.09
        bass = tone(note(ch[0] - 12), 3 * beat, "sine", release=0.8, attack=0.02) * 0.25
        for sig in (pad, bass):
            i = int(start * RATE)
            over = max(0, i + len(sig) - len(buf))
            place(buf, sig, start)
            if over:
                tail[:over] += sig[len(sig) - over:]
        steps = [0, 1, 2] if bar % 2 == 0 else [0, 2]
        for s in steps:
            n = scale[int(rng.integers(0, len(scale)))]
            if s == 0:
                n = min(scale, key=lambda m: abs(m - (ch[2] + 12)))
            sig = tone(note(n), 1.6, "bell", release=0.5) * 0.16
            at = start + s * beat
            over = max(0, int(at * RATE) + len(sig) - len(buf))
            place(buf, sig, at)
            if over:
                tail[:over] += sig[len(sig) - over:]
    buf[: len(tail)] += tail[: len(buf)]
    return buf


SOUNDS = [
    ("sound/click.ogg", click),
    ("sound/attack.ogg", attack),
    ("sound/die.ogg", die),
    ("sound/end.ogg", end),
    ("sound/powerup.ogg", powerup),
    ("sound/visible.ogg", visible),
    ("sound/bg.mp3", music),
]


def write_wav(path, x):
    peak = max(1e-6, float(np.max(np.abs(x))))
    pcm = np.round(np.clip(x / peak * 0.85, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write_all(out_root):
    total = 0
    with tempfile.TemporaryDirectory() as tmp:
        for rel, make in SOUNDS:
            wav = os.path.join(tmp, os.path.basename(rel) + ".wav")
            write_wav(wav, make())
            dst = os.path.join(out_root, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if rel.endswith(".ogg"):
                cmd = ["oggenc", "--quiet", "--serial", "1", "-q", "3", "-o", dst, wav]
            else:
                cmd = ["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", wav, dst]
            subprocess.run(cmd, check=True)
            total += os.path.getsize(dst)
    return total
