#!/usr/bin/env python3
"""Renders the three videos of content/streaming/ from the drawings in scripts/video_art/.

Each frame is an SVG put together from the drawings' named groups. Needs rsvg-convert and ffmpeg
(Debian: librsvg2-bin, ffmpeg). Run it after changing a drawing, and commit the videos.
"""

import functools
import math
import random
import subprocess
import xml.etree.ElementTree as ElementTree
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DRAWINGS = ROOT / "scripts" / "video_art"
ART = ROOT / "content" / "art"
FRAMES_PER_SECOND = 24
WIPE_SECONDS = 0.35
SVG = "http://www.w3.org/2000/svg"
ElementTree.register_namespace("", SVG)

# Views as (x, y, width, height) of the drawings' 800x600 stage.
LANDSCAPE = (0, 0, 800, 600)
PORTRAIT = (231, 0, 338, 600)

LEG_LENGTH = 72  # of each of a leg's two bones; a body has a radius of 100
STANDING_HEIGHT = 228


@functools.cache
def part(drawing, group=None):
    """One named group of a drawing, or all of it, with gradient names that no other part uses."""
    path = drawing if isinstance(drawing, Path) else DRAWINGS / f"{drawing}.svg"
    root = ElementTree.parse(path).getroot()
    nodes = root.findall(f"{{{SVG}}}defs") + [root.find(f".//*[@id='{group}']")] if group else root
    text = "".join(ElementTree.tostring(node, encoding="unicode") for node in nodes)
    return text.replace("shade", f"{path.stem}-{group}-")


def place(content, x=0, y=0, scale=1, angle=0):
    return f'<g transform="translate({x} {y}) rotate({angle}) scale({scale})">{content}</g>'


def ease_out(t):
    return 1 - (1 - min(max(t, 0), 1)) ** 3


def pop(t):
    """Grows from 0 to 1, overshooting like a spring."""
    return 1 - math.exp(-7 * t) * math.cos(11 * t) if t > 0 else 0


def leg(hip_x, thigh, bend, foot):
    """Angles are in radians; the thigh's is from straight down, and forwards is positive."""
    knee = (hip_x + LEG_LENGTH * math.sin(thigh), 88 + LEG_LENGTH * math.cos(thigh))
    ankle = (knee[0] + LEG_LENGTH * math.sin(thigh - bend), knee[1] + LEG_LENGTH * math.cos(thigh - bend))
    bones = f'<path d="M{hip_x} 88L{knee[0]} {knee[1]}L{ankle[0]} {ankle[1]}"/>'
    bones += place('<path d="M-16 2L0 0L40-6M0 0L34 10"/>', *ankle, angle=math.degrees(foot))
    return "".join(
        f'<g fill="none" stroke="{colour}" stroke-width="{width}">{bones}</g>'
        for colour, width in (("#8a4420", 19), ("#ffb02e", 11))
    )


def torrik(who, x, ground, scale, legs, lift, wing, lean):
    shadow = f'<ellipse rx="{105 - lift * 0.3}" ry="20" fill="#10304a" opacity="0.2"/>'
    body = legs + part(who, "body") + place(part(who, "wing"), -56, 26, angle=wing)
    return place(shadow + place(body, y=-STANDING_HEIGHT - lift, angle=lean), x, ground, scale)


def running(who, x, ground, scale, t):
    stride = t * 2 * math.pi * 1.8 / math.sqrt(scale / 0.7)
    legs = ""
    for hip_x, phase in ((-14, stride), (18, stride + math.pi)):
        thigh = 0.25 + 0.85 * math.sin(phase)
        bend = 0.25 + 1.3 * max(0, math.cos(phase + 0.6))
        legs += leg(hip_x, thigh, bend, (bend - thigh) * 0.8)
    return torrik(who, x, ground, scale, legs, 24 * abs(math.sin(stride)) - 8, 22 + 20 * math.sin(2 * stride), 7)


def hopping(who, x, ground, scale, t):
    height = abs(math.sin(t * math.pi * 1.6))
    legs = "".join(leg(hip_x, -0.15 - 0.4 * height, -0.3 - 0.8 * height, 0.7 * height) for hip_x in (-26, 26))
    return torrik(who, x, ground, scale, legs, 90 * height, 30 + 30 * math.sin(t * 20), 6 * math.sin(t * 5))


def confetti(t):
    chance = random.Random(1)
    pieces = ""
    for colour in ("#ffc933", "#ff5d8f", "#ffffff", "#9b4de0") * 14:
        x = chance.uniform(0, 800) + 16 * math.sin(t * 3 + chance.uniform(0, 6))
        y = (chance.uniform(0, 640) + t * chance.uniform(70, 130)) % 640 - 20
        piece = f'<rect x="-6" y="-3" width="12" height="7" rx="2" fill="{colour}"/>'
        pieces += place(piece, x, y, angle=t * chance.uniform(-400, 400))
    return pieces


def caption(name, t, y, scale=1):
    return place(part("captions", name), 400, y, scale * pop(t)) if t > 0 else ""


def logo(t):
    return place(place(part(ART / "title" / "logo.svg"), -500, -210), 400, 100, 0.3 * pop(t)) if t > 0 else ""


def ferry_arrives(t):
    ferry = place(part("docks", "ferry"), -250 + 700 * ease_out(t / 3.4), 430 + 4 * math.sin(t * 3), 1.4, math.sin(t * 2))
    return part("docks", "far") + ferry + part("docks", "near") + hopping("pim", 690, 586, 0.46, t)


def flock_runs(land, t):
    flock = (("friend", 110, 520, 0.46), ("chick", 240, 548, 0.32), ("chick", 350, 524, 0.3), ("pim", 520, 548, 0.66))
    birds = "".join(running(who, x + 25 * t, y, scale, t + x) for who, x, y, scale in flock)
    return part(land, "far") + place(part(land, "near"), -330 * t) + birds


def celebration(t, flock):
    birds = "".join(hopping(who, x, y, scale, t + x / 370) for who, x, y, scale in flock)
    return part("home", "far") + birds + part("home", "near") + confetti(t)


def flock_is_home(t):
    flock = (("friend", 130, 540, 0.44), ("chick", 260, 572, 0.32), ("chick", 550, 572, 0.32),
             ("friend", 680, 544, 0.44), ("pim", 400, 584, 0.6))
    return celebration(t, flock) + caption("welcome", t - 0.7, 110, 1.7)


def pledge_story(t):
    flock = (("chick", 285, 560, 0.25), ("chick", 520, 560, 0.25), ("pim", 400, 570, 0.5))
    return celebration(t, flock) + logo(t - 0.2) + caption("pledge", t - 0.8, 210)


def share_story(t):
    scenery = part("forest", "far") + place(part("forest", "near"), -210 * t)
    birds = running("chick", 280, 524, 0.26, t) + running("pim", 430, 548, 0.58, t)
    return scenery + birds + logo(t - 0.2) + caption("share", t - 0.8, 210)


def frames(shots, view, size):
    """Each shot opens over the one before it in a growing circle."""
    previous = None
    for draw, seconds in shots:
        for index in range(round(seconds * FRAMES_PER_SECOND)):
            t = index / FRAMES_PER_SECOND
            picture = draw(t)
            if previous and t < WIPE_SECONDS:
                circle = f'<clipPath id="wipe"><circle cx="400" cy="300" r="{1 + 520 * t / WIPE_SECONDS}"/></clipPath>'
                picture = f'{previous[0](previous[1] + t)}{circle}<g clip-path="url(#wipe)">{picture}</g>'
            yield (
                f'<svg xmlns="{SVG}" width="{size[0]}" height="{size[1]}" viewBox="{" ".join(map(str, view))}" '
                f'preserveAspectRatio="xMidYMid slice" stroke-linecap="round" stroke-linejoin="round">{picture}</svg>'
            )
        previous = (draw, seconds)


def rasterise(svg):
    return subprocess.run(["rsvg-convert", "-b", "white"], input=svg.encode(), stdout=subprocess.PIPE, check=True).stdout


def render(name, view, size, shots):
    target = ROOT / "content" / "streaming" / f"{name}.mp4"
    target.parent.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(max_workers=3) as pool:
        pictures = b"".join(pool.map(rasterise, frames(shots, view, size)))
    command = f"ffmpeg -v error -y -f image2pipe -framerate {FRAMES_PER_SECOND} -i - -c:v libx264 -preset slow"
    command += " -tune animation -crf 28 -pix_fmt yuv420p -movflags +faststart"
    subprocess.run([*command.split(), target], input=pictures, check=True)
    print(f"{target.name}: {target.stat().st_size // 1024} KB")


def main():
    journey = [(functools.partial(flock_runs, land), 2.5) for land in ("city", "coastline", "forest")]
    render("homecoming", LANDSCAPE, (720, 540), [(ferry_arrives, 3.2), *journey, (flock_is_home, 4)])
    render("insta_pledge", PORTRAIT, (540, 960), [(pledge_story, 5)])
    render("insta_share", PORTRAIT, (540, 960), [(share_story, 5)])


if __name__ == "__main__":
    main()
