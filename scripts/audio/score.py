"""Reads the scores of content/audio/scores (its README has the notation) and plays them through FluidSynth."""

import os
import re
import struct
import subprocess
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

import numpy as np

from . import dsp

SOUND_FONT = os.environ.get("SOUND_FONT", "/usr/share/sounds/sf2/FluidR3_GM.sf2")
BAR = 16
TAIL_SECONDS = 3
LETTERS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
ACCIDENTALS = {"": 0, "#": 1, "b": -1}
CHORDS = {
    "": (0, 4, 7), "m": (0, 3, 7), "sus": (0, 5, 7), "dim": (0, 3, 6),
    "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11), "7sus": (0, 5, 7, 10),
}
DRUMS = {
    "kick": 36, "rim": 37, "snare": 38, "clap": 39, "hat": 42, "openhat": 46, "lowtom": 43, "midtom": 47,
    "hightom": 50, "crash": 49, "ride": 51, "tambourine": 54, "splash": 55, "cowbell": 56, "highbongo": 60,
    "lowbongo": 61, "slap": 62, "conga": 63, "tumba": 64, "timbale": 65, "cabasa": 69, "claves": 75,
    "block": 76, "triangle": 81, "shaker": 82,
}
STROKES = {"X": 118, "x": 92, "o": 60}


@dataclass
class Part:
    program: int = 0  # General MIDI, counted from 0; for a kit, the drum set
    kit: int = 0
    level: float = 0  # loudness in dB beside the other parts
    pan: float = 0
    room: float = 0.2
    low: str = "c4"  # where chord figures are built
    hold: float = 0.92  # share of its length that a note is held
    strum: float = 0  # seconds between a chord's notes
    shift: int = 0  # semitones


@dataclass
class Piece:
    name: str
    tempo: float = 120
    swing: float = 0  # delay of the off-beat eighths, in sixteenths
    loop: bool = False
    parts: dict = field(default_factory=dict)
    sections: dict = field(default_factory=dict)
    order: list = field(default_factory=list)


def read(path):
    """The pieces of one score file."""
    pieces, phrases, section = [], {}, None
    text = re.sub(r"(?m)(^|\s)#.*$", "", Path(path).read_text())
    for line in re.sub(r"\n[ \t]+(?=\S)", " ", text).splitlines():
        if not line.strip():
            continue
        word, *rest = re.sub(r"\$(\w+)", lambda use: phrases[use[1]], line).split()
        if word == "piece":
            pieces.append(Piece(rest[0], **settings(Piece, rest[1:])))
        elif word == "part":
            pieces[-1].parts[rest[0]] = Part(**settings(Part, rest[1:]))
        elif word == "phrase":
            phrases[rest[0]] = " ".join(rest[1:])
        elif word == "section":
            section = dict(pieces[-1].sections[rest[2]]) if len(rest) > 1 else {}
            pieces[-1].sections[rest[0]] = section
        elif word == "play":
            pieces[-1].order = rest
        elif word != "chords" and word.split(".")[0] not in pieces[-1].parts:
            raise ValueError(f"{path}: no part is called {word}")
        elif rest == ["-"]:
            del section[word]
        else:
            section[word] = " ".join(rest)
    return pieces


def settings(record, words):
    pairs = (word.partition("=") for word in words)
    return {key: record.__annotations__[key](value or True) for key, _, value in pairs}


def key_of(note):
    letter, accidental, octave = re.fullmatch(r"([a-g])([#b]?)(\d)", note).groups()
    return LETTERS[letter] + ACCIDENTALS[accidental] + 12 * (int(octave) + 1)


def chord_at(bars, step):
    names = bars[int(step // BAR)]
    name = names[int(step % BAR * len(names) // BAR)]
    letter, accidental, quality = re.fullmatch(r"([A-G])([#b]?)(.*)", name).groups()
    return LETTERS[letter.lower()] + ACCIDENTALS[accidental], CHORDS[quality]


def keys_of(symbol, part, bars, step):
    if symbol == "r":
        return []
    if symbol[0] in LETTERS:
        return [key_of(note) for note in symbol.split("+")]
    root, intervals = chord_at(bars, step)
    low = key_of(part.low)
    voicing = sorted(low + (root + interval - low) % 12 for interval in intervals)
    if symbol == "X":
        return voicing
    if symbol[0] == "v":
        octave, index = divmod(int(symbol[1:]) - 1, len(voicing))
        return [voicing[index] + 12 * octave]
    degrees = {"1": 0, "3": intervals[1], "5": intervals[2], "7": (intervals + (12,))[3], "8": 12}
    return [low + (root - low) % 12 + degrees[symbol]]


def line_notes(line, part, bars):
    """(step, steps, key, velocity, delay) of a line, repeated until it fills its section."""
    written = [bar.split() for bar in line.strip("| ").split("|")]
    length = 4
    for number in range(len(bars)):
        step = number * BAR
        for token in written[number % len(written)]:
            symbol, accent, given = re.fullmatch(r"([^:!?]+)([!?]?)(?::([\d.]+))?", token).groups()
            length = float(given or length)
            velocity = {"!": 116, "?": 66, "": 98 if step % 4 == 0 else 90}[accent]
            for index, key in enumerate(keys_of(symbol, part, bars, step)):
                yield step, length, key + part.shift, velocity, index * part.strum
            step += length
        if abs(step - (number + 1) * BAR) > 0.05:
            raise ValueError(f"this bar is not {BAR} sixteenths long: {' '.join(written[number % len(written)])}")


def drum_notes(line, key, bars):
    written = [bar.replace(" ", "") for bar in line.split("|")]
    for number in range(len(bars)):
        strokes = written[number % len(written)]
        for index, stroke in enumerate(strokes):
            if stroke != ".":
                yield number * BAR + index * BAR / len(strokes), 1, key, STROKES[stroke], 0


def perform(piece, name):
    """One part's notes as (start, end, key, velocity) in seconds, and the piece's length."""
    part, notes, offset = piece.parts[name], [], 0

    def seconds(step):
        beat, within = divmod(step, 4)
        return (4 * beat + np.interp(within, [0, 2, 4], [0, 2 + piece.swing, 4])) * 15 / piece.tempo

    for section in (piece.sections[label] for label in piece.order):
        bars = [bar.split() for bar in section["chords"].split("|")]
        for label, line in section.items():
            owner, _, drum = label.partition(".")
            if owner != name:
                continue
            for step, steps, key, velocity, delay in drum_notes(line, DRUMS[drum], bars) if drum else line_notes(line, part, bars):
                start = seconds(offset + step) + delay + dsp.rng.uniform(0, 0.004)
                end = max(start + 0.02, seconds(offset + step + steps * part.hold))
                notes.append((start, end, key, velocity + int(dsp.rng.integers(-5, 6))))
        offset += len(bars) * BAR
    return notes, seconds(offset)


def midi_file(part, notes):
    """One track at a millisecond a tick."""
    channel = 9 if part.kit else 0
    events = [(0, bytes([0xC0 | channel, part.program]))]
    for start, end, key, velocity in notes:
        events.append((round(start * 1000), bytes([0x90 | channel, key, velocity])))
        events.append((round(end * 1000) - 1, bytes([0x80 | channel, key, 0])))
    events.sort(key=lambda event: event[0])
    events.append((events[-1][0] + TAIL_SECONDS * 1000, b"\xff\x2f\x00"))
    track, now = b"", 0
    for tick, message in events:
        delta, now = tick - now, tick
        track += bytes([0x80 | delta >> 14, 0x80 | delta >> 7 & 0x7F, delta & 0x7F]) + message
    return struct.pack(">4sIHHH4sI", b"MThd", 6, 0, 1, 500, b"MTrk", len(track)) + track


def synthesize(part, notes):
    with tempfile.TemporaryDirectory() as folder:
        midi, raw = Path(folder, "part.mid"), Path(folder, "part.raw")
        midi.write_bytes(midi_file(part, notes))
        subprocess.run(
            ["fluidsynth", "-niq", "-R0", "-C0", "-r", str(dsp.RATE), "-o", "synth.dynamic-sample-loading=1",
             "-T", "raw", "-O", "float", "-F", raw, SOUND_FONT, midi],
            check=True, capture_output=True)
        return np.fromfile(raw, np.float32).reshape(-1, 2).astype(float)


def render(piece):
    """Each part is played alone and brought to its written level, whatever the sound font's own balance is."""
    stems = []
    for name, part in piece.parts.items():
        notes, length = perform(piece, name)
        stem = synthesize(part, notes)
        stem = dsp.stereo(stem * dsp.db(part.level - 20 - dsp.loudness(stem)), part.pan)
        stems.append(dsp.reverb(stem, 1.3, part.room))
    whole = np.zeros((max(map(len, stems)), 2))
    for stem in stems:
        whole[: len(stem)] += stem
    return dsp.folded(whole, length) if piece.loop else whole


def played(program, notes, gap, hold=0.3):
    """A few notes of one instrument in mono, `gap` seconds apart, to layer into an effect."""
    events = [(index * gap, index * gap + hold, key_of(note), 105)
              for index, chord in enumerate(notes.split()) for note in chord.split("+")]
    x = dsp.mono(synthesize(Part(program), events))
    x = x[np.flatnonzero(np.abs(x) > np.abs(x).max() / 500)[0] :]
    return dsp.shaped(x[: dsp.frames(events[-1][1] + 0.45)], 1, 1, 1, 0.5, 0)
