#!/usr/bin/python3
"""Renders the game's music and sounds into content/audio: all of them, or those whose path contains an argument.

Needs the Debian packages fluidsynth, fluid-soundfont-gm, sox, python3-numpy and python3-scipy.
"""

import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True

import numpy as np

from audio import dsp, score
from audio.effects import EFFECTS

AUDIO = Path(__file__).resolve().parent.parent / "content" / "audio"
PIECES = {piece.name: piece for path in sorted(AUDIO.glob("scores/*.score")) for piece in score.read(path)}

# The mixer plays music 9 dB down and effects as they are, so effects keep more room for piling up.
MUSIC_LUFS, MUSIC_CEILING_DB = -14.5, -2
JINGLE_LUFS, EFFECT_CEILING_DB = -16, -6
VORBIS_QUALITY = {"music": 2, "effects": 2, "ambience": 1}


def render(name):
    dsp.reseed(name)
    folder = name.split("/")[0]
    music = folder == "music"
    if name in PIECES:
        x, loop, target = score.render(PIECES[name]), PIECES[name].loop, MUSIC_LUFS if music else JINGLE_LUFS
    else:
        x, loop, target = EFFECTS[name].make(), EFFECTS[name].loop, EFFECTS[name].loudness
    x = dsp.band(x, 35, 17000) if loop else dsp.trimmed(x)
    short = not (loop or music)
    x = dsp.limited(x * dsp.db(target - dsp.loudness(x, short)), dsp.db(MUSIC_CEILING_DB if music else EFFECT_CEILING_DB))

    path = AUDIO / f"{name}.ogg"
    path.parent.mkdir(exist_ok=True)
    subprocess.run(["sox", "-R", "-t", "f32", "-r", str(dsp.RATE), "-c", str(x.ndim), "-", "-C", str(VORBIS_QUALITY[folder]),
                    "--comment", "", path], input=x.astype(np.float32).tobytes(), check=True)
    return (f"{name:42} {len(x) / dsp.RATE:6.2f} s {dsp.loudness(x, short):6.1f} LUFS "
            f"peak {20 * np.log10(np.abs(x).max()):5.1f} dB {path.stat().st_size // 1024:5} KiB")


def main(filters):
    names = [name for name in [*PIECES, *EFFECTS] if not filters or any(text in name for text in filters)]
    if not names:
        sys.exit(f"No sound's path contains {' or '.join(filters)}.")
    with ProcessPoolExecutor(4) as pool:
        for line in pool.map(render, names):
            print(line, flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])
