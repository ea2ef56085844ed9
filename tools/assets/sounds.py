"""Music and effects, synthesised with numpy and encoded with oggenc / lame (fixed
serial numbers, no dates), so every run writes the same bytes."""
import io
import math
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 22050


def tone(freq, dur, kind="sine", decay=4.0, vol=0.5):
    t = np.arange(int(RATE * dur)) / RATE
    if kind == "square":
        w = np.sign(np.sin(2 * math.pi * freq * t))
    elif kind == "noise":
        w = np.random.default_rng(int(freq)).uniform(-1, 1, t.size)
    else:
        w = np.sin(2 * math.pi * freq * t)
    return w * np.exp(-decay * t) * vol


def sweep(f0, f1, dur, vol=0.5, decay=3.0):
    t = np.arange(int(RATE * dur)) / RATE
    f = f0 + (f1 - f0) * t / dur
    return np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-decay * t) * vol


def chord(notes, dur, vol=0.2):
    return sum(tone(n, dur, decay=2.5, vol=vol) for n in notes)


def seq(parts):
    return np.concatenate(parts)


def music(seed, root):
    """An 8-bar loop: bass, arpeggio and a simple melody on a pentatonic scale."""
    rng = np.random.default_rng(seed)
    scale = [0, 2, 4, 7, 9, 12, 14, 16]
    beat = 0.25
    notes = []
    for bar in range(8):
        base = root * 2 ** ([0, 5, 7, 3][bar % 4] / 12)
        for step in range(8):
            n = base * 2 ** (scale[rng.integers(0, len(scale))] / 12) * 2
            notes.append(tone(n, beat, decay=6, vol=0.18) + tone(base / 2, beat, decay=3, vol=0.22 if step % 2 == 0 else 0.0))
    return seq(notes)


EFFECTS = {
    "catch.ogg": lambda: seq([tone(880, 0.08), tone(1320, 0.15)]),
    "dragon_shout.ogg": lambda: sweep(300, 80, 0.9, 0.6, 1.5) + tone(60, 0.9, "noise", 2, 0.2),
    "ice_bomb.ogg": lambda: tone(2000, 0.5, "noise", 6, 0.4) + sweep(1600, 400, 0.5, 0.3),
    "wave.ogg": lambda: tone(300, 2.5, "noise", 0.8, 0.25),
    "bingo.ogg": lambda: seq([tone(f, 0.12, decay=5) for f in (523, 659, 784, 1047)]),
    "cannonSwitch.ogg": lambda: seq([tone(660, 0.05, "square", 10, 0.2), tone(990, 0.08, "square", 10, 0.2)]),
    "crack.ogg": lambda: tone(1000, 0.3, "noise", 12, 0.5),
    "ion_casting.ogg": lambda: sweep(900, 300, 0.15, 0.4, 10),
    "lock.ogg": lambda: seq([tone(1200, 0.06, "square", 8, 0.2), tone(1600, 0.1, "square", 8, 0.2)]),
    "sfx_guess_win_gold.ogg": lambda: seq([tone(f, 0.1, decay=4) for f in (784, 988, 1175, 1568, 1568)]),
    "sfx_blackhole.ogg": lambda: sweep(600, 60, 1.0, 0.5, 2),
    "sfx_box_appear.ogg": lambda: sweep(200, 1200, 0.4, 0.4, 3),
    "beginRipple.ogg": lambda: sweep(400, 700, 0.6, 0.3, 4) + sweep(500, 900, 0.6, 0.2, 5),
    "electric_sound.mp3": lambda: tone(150, 0.8, "noise", 3, 0.35) * (np.sin(np.arange(int(RATE * 0.8)) / 30) > 0),
    "give_prize.mp3": lambda: seq([tone(f, 0.1, decay=5) for f in (1047, 1319, 1568, 2093)]),
}
for _i, _name in enumerate(["fish13", "fish14", "fish15", "fish16", "fish17", "fish18", "fish20", "fish21",
                            "fish22", "fish24", "fish25", "fish28"]):
    EFFECTS[_name + ".ogg"] = (lambda i: lambda: seq([sweep(200 + 40 * i, 500 + 60 * i, 0.25, 0.45, 3),
                                                      chord([262 * 2 ** (i / 12), 330 * 2 ** (i / 12)], 0.5)]))(_i)

MUSIC = {"LoginScenBackgroundMusic.ogg": (1, 220.0), "ModeSceneBackgroundMusic.ogg": (2, 247.0),
         "bg_00.ogg": (3, 196.0), "bg_01.ogg": (4, 233.0), "bg_02.ogg": (5, 262.0)}


def wav_bytes(samples):
    data = (np.clip(samples, -1, 1) * 32000).astype("<i2").tobytes()
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    return buf.getvalue()


def encode(name, samples, oggenc, lame):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        dst = os.path.join(tmp, "out")
        with open(src, "wb") as f:
            f.write(wav_bytes(samples))
        if name.endswith(".mp3"):
            cmd = [lame, "--quiet", "-b", "64", "-t", src, dst]
        else:
            cmd = [oggenc, "--quiet", "-q", "2", "-s", "1", "--discard-comments", "-o", dst, src]
        subprocess.run(cmd, check=True)
        with open(dst, "rb") as f:
            return f.read()


def make(pack, oggenc, lame):
    for name in sorted(MUSIC):
        seed, root = MUSIC[name]
        pack.write_bytes("FishSounds/bgm/" + name, encode(name, music(seed, root), oggenc, lame))
    for name in sorted(EFFECTS):
        pack.write_bytes("FishSounds/effect/" + name, encode(name, EFFECTS[name](), oggenc, lame))
