"""The sound effects and ambiences. Each function is one file under content/audio, named after it."""

from dataclasses import dataclass
from typing import Callable

import numpy as np

from .dsp import (BELL, GLASS, METAL, WOOD, band, folded, mix, noise, reverb, ring, rng, saw, shaped, stereo, struck,
                  sweep, tone, tremolo, wander)
from .score import played

CELESTA, GLOCKENSPIEL, VIBRAPHONE, MARIMBA, XYLOPHONE, PIZZICATO, HARP, BRASS, KALIMBA = 8, 9, 11, 12, 13, 45, 46, 61, 108


@dataclass
class Effect:
    make: Callable
    loudness: float  # LUFS: of the whole of a loop, of the loudest moment of anything else
    loop: bool


EFFECTS = {}


def effect(loudness, loop=False, takes=1, folder="effects"):
    """Several takes differ by their random draws and are numbered from 1."""
    def register(make):
        for take in range(1, takes + 1):
            EFFECTS[f"{folder}/{make.__name__}" + (f"_{take}" if takes > 1 else "")] = Effect(make, loudness, loop)
        return make
    return register


# Ingredients


def about(value, spread=0.08):
    return value * rng.uniform(1 - spread, 1 + spread)


def chirp(seconds, *hertz, trill=(0, 0)):
    """The Torrik's voice: a round whistle with a little reed in it."""
    return shaped(tone(seconds, np.array(hertz) * about(1, 0.04), (1, 0.3, 0.12, 0.04), trill), 0, 1, 0.9, 0.7, 0)


def squawk(seconds, *hertz, rasp=70):
    voice = tremolo(tone(seconds, np.array(hertz) * about(1), saw(12), (rasp * 0.43, 0.03)), rasp, 0.55)
    return shaped(band(voice, 900, 3200) + 0.12 * noise(seconds, 1500, 4000), 0, 1, 1, 0.8, 0.6, 0.3, 0)


def thud(seconds=0.2, hertz=150):
    return mix((0, 1, struck(tone(seconds, [hertz * 1.6, hertz * 0.7, hertz * 0.45], (1, 0.4, 0.15)))),
               (0, 0.5, struck(noise(seconds / 3, 200, 1500))))


def pop(hertz, seconds=0.09):
    return struck(tone(seconds, [hertz * 0.55, hertz, hertz * 1.3, hertz * 1.4], (1, 0.15)), 0.003)


def knock(hertz, seconds=0.08):
    return mix((0, 1, ring(seconds, hertz, WOOD)), (0, 0.3, struck(noise(0.012, 1500, 6000), 0.0005)))


def whoosh(seconds, *hertz):
    return shaped(sweep(seconds, hertz), 0, 0.45, 1, 0.6, 0.2, 0)


def scatter(seconds, count, make, fade=0.75):
    """Many small sounds, thinning out and fading."""
    starts = rng.uniform(0, 1, count) ** 1.5
    return mix(*[(start * seconds, rng.uniform(0.4, 1) * (1 - fade * start), make()) for start in starts])


def twinkle():
    return ring(0.3, rng.choice([2349, 2637, 3136, 3520, 3951, 4699]), GLASS)


def sparkle(seconds, count=10):
    return scatter(seconds, count, twinkle)


def flutter(seconds, rate=22):
    return shaped(tremolo(noise(seconds, 500, 3000), rate, 0.95), 0.6, 1, 0.6, 0.3, 0)


def boing(seconds, *hertz):
    return struck(tone(seconds, hertz, (1, 0.6, 0.35, 0.2, 0.1), (17, 0.12)), 0.004)


def dizzy():
    return mix(*[(0.13 * index, 1 - 0.17 * index, chirp(0.09, 2300, 3000, 2600)) for index in range(4)])


def footfall(hertz, grit):
    return mix((0, 1, thud(0.07, about(hertz))), (0.004, grit, struck(noise(about(0.06, 0.3), 1200, 4500), 0.004)))


def gallop(seconds, strides, offsets, hertz, grit):
    return folded(mix(*[((stride + offset) * seconds / strides + 0.02, rng.uniform(0.6, 1), footfall(hertz, grit))
                        for stride in range(strides) for offset in offsets]), seconds)


def rumble(seconds, low, high, rate):
    return noise(seconds, low, high) * (0.45 + 0.55 * wander(seconds, rate))


def horn(seconds, *pitches):
    reeds = sum(tone(seconds, [pitch * 0.97] + [pitch] * 8, saw(14)) for pitch in pitches)
    return shaped(band(np.tanh(reeds), 350, 2600), 0, *[1] * 10, 0)


def coin(hertz):
    return ring(0.22, about(hertz, 0.15), METAL[:4])


# The hero


@effect(-21, takes=3)
def torrik_jump():
    return mix((0, 0.8, shaped(tone(0.2, np.array([260, 480, 700, 820]) * about(1), (1, 0.35, 0.1)), 0.6, 1, 0.5, 0.2, 0)),
               (0.02, 0.5, chirp(0.11, 1300, 1900, 2300)), (0, 0.35, whoosh(0.3, 600, 1800, 2600)), (0.08, 0.3, flutter(0.25)))


@effect(-22, takes=2)
def torrik_slide():
    grit = scatter(0.45, 45, lambda: struck(noise(0.015, 1500, 6000)))
    return mix((0, 1, shaped(sweep(0.6, [about(2600), 1500, 900, 550], 0.8), 0.3, 1, 0.8, 0.55, 0.3, 0)), (0, 0.35, grit),
               (0, 0.5, thud(0.1, 170)), (0, 0.25, chirp(0.13, 1700, 1300, 950)))


@effect(-32, loop=True)
def torrik_run():
    return gallop(2.4, 7, (0, 0.5), 240, 0.55)


@effect(-18, takes=2)
def torrik_hit():
    return mix((0, 1, thud()), (0, 0.7, knock(about(420), 0.12)), (0.03, 0.7, squawk(0.22, 800, 1250, 900, 700)),
               (0.1, 0.3, flutter(0.35)))


@effect(-17)
def torrik_obstacle_death():
    return reverb(mix((0, 1, thud(0.3, 130)), (0, 0.9, knock(330, 0.2)), (0.02, 0.65, squawk(0.3, 900, 1300, 800, 520)),
                      (0.08, 0.5, boing(0.6, 260, 200, 150)), (0.15, 0.25, flutter(0.4)), (0.55, 0.22, dizzy())), 0.6, 0.15)


@effect(-17)
def torrik_predator_death():
    scuffle = scatter(0.5, 7, lambda: thud(0.1, about(190, 0.3)), 0.3)
    return reverb(mix((0, 0.8, snarl(0.3, 170)), (0.08, 0.9, knock(900, 0.05)), (0.1, 0.9, squawk(0.25, 900, 1500, 1200)),
                      (0.12, 0.8, scuffle), (0.2, 0.4, flutter(0.6, 26)), (0.42, 0.7, squawk(0.4, 1200, 1000, 700, 450))), 0.6, 0.15)


@effect(-18)
def torrik_pit_death():
    fall = shaped(tone(0.85, [1700, 1450, 1000, 600, 330], (1, 0.12), (7, 0.02)), 0, 1, 0.9, 0.7, 0.45, 0.2, 0)
    return reverb(mix((0, 0.7, squawk(0.14, 900, 1400, 1300)), (0.1, 0.55, fall), (0.1, 0.2, flutter(0.6)),
                      (0.98, 0.8, thud(0.3, 110))), 0.9, 0.25)


@effect(-22, takes=3)
def torrik_chatter():
    calls = [lambda: chirp(0.07, 1400, 2100, 1900), lambda: chirp(0.09, 2000, 1500, 1700), lambda: chirp(0.06, 1700, 2300)]
    layers = [(0.105 * index + rng.uniform(0, 0.02), rng.uniform(0.6, 1), rng.choice(calls)()) for index in range(4)]
    return reverb(mix(*layers, (0.5, 1, chirp(0.24, 1400, 1600, 2000, 2400, trill=(28, 0.07)))), 0.5, 0.12)


# Pick-ups


@effect(-25)
def coin_sound():
    """Low and short, because a run of feathers plays it many times a second at a rising pitch."""
    return reverb(mix((0, 0.6, ring(0.12, 784, GLASS)), (0.045, 1, ring(0.3, 1175, GLASS)), (0, 0.35, pop(600, 0.05)),
                      (0, 0.1, whoosh(0.14, 3000, 6000))), 0.35, 0.12)


def seed(notes):
    return reverb(mix((0, 0.7, pop(480)), (0.02, 1, played(KALIMBA, notes, 0.06)), (0.02, 0.5, played(CELESTA, notes, 0.06)),
                      (0.15, 0.2, sparkle(0.3, 6))), 0.7, 0.2)


def rescue(notes, *calls):
    voices = [(0.1 + 0.14 * index, 0.65, call) for index, call in enumerate(calls)]
    return reverb(mix((0, 0.6, pop(400)), (0, 1, played(MARIMBA, notes, 0.07)), *voices, (0.2, 0.2, sparkle(0.4))), 0.7, 0.2)


@effect(-19)
def collected_seed_1():
    return seed("g4 b4 d5 g5")


@effect(-19)
def collected_seed_2():
    return seed("a4 d5 f#5 a5")


@effect(-19)
def collected_seed_3():
    return seed("b4 d5 g5 b5 d6")


@effect(-19)
def collected_torrik_1():
    return rescue("g4 d5 g5", chirp(0.1, 1900, 2700, 2500), chirp(0.18, 2000, 2600, 3100))


@effect(-19)
def collected_torrik_2():
    return rescue("b4 d5 b5", chirp(0.08, 2600, 2100), chirp(0.08, 2700, 2200), chirp(0.2, 2100, 2700, 3000, trill=(30, 0.06)))


@effect(-19)
def collected_torrik_3():
    return rescue("d5 g5 a5 d6", chirp(0.28, 1900, 2900, 2300, 3100, trill=(24, 0.05)))


@effect(-18)
def collected_letter():
    return reverb(mix((0, 1, played(GLOCKENSPIEL, "d6 g6 b6", 0.075, 0.5)), (0, 0.8, played(HARP, "g4 b4 d5 g5 b5", 0.04)),
                      (0, 0.2, whoosh(0.4, 1500, 6000)), (0.2, 0.25, sparkle(0.5))), 0.9, 0.28)


@effect(-21)
def one_up_finished():
    return reverb(mix((0, 0.9, struck(sweep(0.4, [1800, 600, 300], 1), 0.01)), (0, 0.7, pop(300)),
                      (0.06, 0.6, played(CELESTA, "d6 b5 g5", 0.08)), (0.15, 0.35, chirp(0.2, 2700, 2600, 1900))), 0.6, 0.2)


@effect(-28, loop=True)
def booming_powerup():
    """The magnet: a bird's deep booming call over a throbbing hum."""
    boom = lambda: shaped(tone(0.55, [130, 150, 147, 140], (1, 0.7, 0.45, 0.2, 0.1)), 0, 1, 0.8, 0.4, 0)
    hum = tremolo(tone(3, 294, (1, 0.3, 0.2)) + tone(3, 296) + 0.6 * tone(3, 441), 8, 0.6)
    pull = [(0.75 * beat + 0.2, 0.14, whoosh(0.7, 700, 1500, 3500)) for beat in range(4)]
    return folded(mix((0, 0.3, hum), *[(0.75 * beat, 1, boom()) for beat in range(4)], *pull), 3)


@effect(-27, loop=True)
def poroporo_powerup():
    """Invincibility: whirling chimes on notes that suit the music of every zone."""
    chimes = played(CELESTA, "d5 g5 a5 d6 g6 d6 a5 g5 a5 d6 g6 a6 d7 a6 g6 d6 " * 2, 0.075, 0.12)
    return folded(reverb(mix((0, 1, chimes), (0, 0.14, tremolo(noise(2.4, 900, 5000), 1 / 0.6, 0.7)),
                             (0, 0.25, scatter(2.4, 14, twinkle, 0))), 0.8, 0.3), 2.4)


# Obstacles


@effect(-18)
def obstacle_smash_1():
    splinters = scatter(0.5, 22, lambda: knock(rng.uniform(400, 1700), rng.uniform(0.03, 0.1)))
    return reverb(mix((0, 1, thud(0.25, 140)), (0, 0.9, struck(noise(0.18, 600, 6000), 0.001)), (0, 0.8, knock(260, 0.2)),
                      (0.02, 0.7, splinters)), 0.5, 0.15)


@effect(-18)
def obstacle_smash_2():
    rubble = scatter(0.6, 36, lambda: struck(noise(rng.uniform(0.02, 0.07), about(700, 0.6), about(2500, 0.5)), 0.001))
    return reverb(mix((0, 1, thud(0.35, 110)), (0, 0.9, struck(sweep(0.45, [2200, 700, 300], 1.2))), (0, 0.4, knock(520)),
                      (0.03, 0.65, rubble)), 0.5, 0.15)


@effect(-23, loop=True)
def rolling_rock():
    bumps = [(0.3 * index + rng.uniform(0.02, 0.1), rng.uniform(0.4, 0.9), thud(0.2, about(115, 0.2))) for index in range(10)]
    grit = [(rng.uniform(0, 3), rng.uniform(0.05, 0.25), struck(noise(0.03, 600, 3000))) for _ in range(120)]
    return folded(mix((0, 1, rumble(3, 60, 420, 9)), *bumps, *grit), 3)


@effect(-24, loop=True)
def car_engine():
    motor = band(tremolo(tone(2, 62, saw(30), (1, 0.02)), 31, 0.5), 90, 700, 1)
    return mix((0, 1, motor), (0, 0.45, tremolo(noise(2, 150, 900), 31, 0.7)), (0, 0.12, rumble(2, 700, 2500, 2)))


@effect(-21, takes=2)
def car_horn():
    pitch = about(392, 0.12)
    return reverb(mix((0, 1, horn(0.12, pitch, pitch * 1.26)), (0.17, 1, horn(about(0.28, 0.3), pitch, pitch * 1.26))), 0.6, 0.2)


@effect(-21)
def train_bell():
    clang = lambda: mix((0, 1, ring(0.9, 880, BELL)), (0, 0.3, knock(2000, 0.03)))
    return reverb(mix((0, 1, clang()), (0.24, 0.9, clang())), 0.7, 0.2)


@effect(-23, loop=True)
def train_sound():
    clack = lambda: mix((0, 1, thud(0.11, 150)), (0, 0.55, ring(0.1, about(480), METAL)), (0, 0.4, struck(noise(0.06, 900, 4000))))
    wheels = [(0.8 * bogie + offset, about(level), clack()) for bogie in range(4)
              for offset, level in ((0.03, 1), (0.14, 0.75), (0.35, 0.9), (0.46, 0.65))]
    return folded(mix((0, 0.6, rumble(3.2, 60, 500, 4)), (0, 0.1, tremolo(noise(3.2, 1500, 5000), 5, 0.7)),
                      (0, 0.05, tone(3.2, 330, (1, 0.5, 0.3))), *wheels), 3.2)


# Predators


def squeak(seconds, *hertz):
    return shaped(tremolo(tone(seconds, np.array(hertz) * about(1, 0.12), (1, 0.4, 0.15), (55, 0.035)), 110, 0.3), 0, 1, 0.8, 0)


def snarl(seconds, hertz):
    growl = tremolo(tone(seconds, [hertz, hertz * 1.35, hertz * 0.9], saw(24), (23, 0.06)), 34, 0.8)
    return shaped(band(growl, 450, 2200) + 0.25 * sweep(seconds, [2500, 4000, 2500]), 0, 1, 0.9, 0.6, 0)


def chitter(count, hertz):
    return mix(*[(0.062 * index, about(0.8, 0.25), squawk(0.05, hertz, hertz * 1.3, hertz * 0.9, rasp=130)) for index in range(count)])


def knockout(cry):
    return reverb(mix((0, 1, thud(0.18, 180)), (0, 0.9, knock(600, 0.14)), (0.03, 0.55, cry), (0.05, 0.5, boing(0.45, 240, 380, 620)),
                      (0.25, 0.18, sparkle(0.3, 5))), 0.5, 0.15)


@effect(-28, loop=True)
def rat_run():
    return gallop(1.6, 9, (0, 0.2, 0.55), 480, 1.3)


@effect(-24, takes=3)
def rat_squeak():
    return mix(*[(0.1 * index, about(0.8, 0.25), squeak(about(0.075, 0.3), 2500, 3500, 2900)) for index in range(rng.integers(2, 4))])


@effect(-18)
def rat_ko():
    return knockout(squeak(0.4, 3300, 3500, 2400, 1300))


@effect(-20)
def rat_beat():
    snicker = [(0.12 + 0.09 * index, 0.7, squeak(0.07, 2900 - 170 * index, 3300 - 170 * index, 2400)) for index in range(5)]
    return mix((0, 1, knock(1300, 0.04)), (0, 0.7, snarl(0.16, 320)), *snicker)


@effect(-27, loop=True)
def stoat_run():
    pants = [(0.5 * index + 0.1, 0.25, whoosh(0.16, 1300, 1900)) for index in range(4)]
    return folded(mix((0, 1, gallop(2, 8, (0, 0.17, 0.42), 210, 0.6)), *pants), 2)


@effect(-23, takes=3)
def stoat_squeak():
    return mix((0, 1, chitter(rng.integers(3, 7), about(1100, 0.15))), (0.15, 0.3, whoosh(0.3, 3500, 5000)))


@effect(-18)
def stoat_ko():
    return knockout(squawk(0.42, 1300, 1500, 900, 480, rasp=95))


@effect(-20)
def stoat_beat():
    return mix((0, 1, snarl(0.38, 210)), (0.05, 0.9, knock(1000, 0.05)), (0.35, 0.7, chitter(5, 950)))


@effect(-23, loop=True)
def stampede():
    pack = [(0, about(0.7, 0.3), np.roll(gallop(4, strides, (0, 0.18, 0.43), about(170, 0.3), 0.45), rng.integers(40000)))
            for strides in (11, 13, 14, 15, 17)]
    cries = [(0.4, 0.3, chitter(4, 1100)), (1.5, 0.25, squeak(0.1, 2500, 3400, 2800)), (2.2, 0.35, snarl(0.4, 190)),
             (3.2, 0.25, chitter(3, 1300))]
    return folded(mix((0, 0.7, rumble(4, 50, 260, 6)), *pack, *cries), 4)


# Menus


@effect(-26)
def ui_generic_click():
    return mix((0, 1, pop(620, 0.07)), (0, 0.6, knock(1050, 0.05)))


@effect(-24)
def ui_back():
    return mix((0, 1, played(MARIMBA, "d5 g4", 0.065, 0.1)), (0, 0.3, knock(800, 0.04)))


@effect(-23)
def ui_accept():
    return reverb(mix((0, 1, played(MARIMBA, "g5 d6", 0.065, 0.1)), (0, 0.5, pop(600)), (0.065, 0.3, ring(0.35, 2349, GLASS))), 0.4, 0.12)


@effect(-24)
def ui_popup():
    return reverb(mix((0, 0.3, whoosh(0.16, 700, 2400)), (0.03, 0.9, pop(380, 0.12)), (0.09, 1, pop(620, 0.14)),
                      (0.11, 0.25, ring(0.35, 1568, GLASS))), 0.4, 0.12)


@effect(-28)
def ui_swipe():
    return whoosh(0.22, 900, 2600, 3800)


@effect(-27)
def ui_toggle():
    return mix((0, 0.7, knock(900, 0.04)), (0.05, 1, knock(1350, 0.07)), (0.05, 0.4, pop(800, 0.05)))


@effect(-23)
def ui_locked():
    rattle = scatter(0.2, 7, lambda: ring(0.07, about(1500, 0.25), METAL))
    return mix((0, 1, knock(230, 0.14)), (0.13, 1, knock(185, 0.2)), (0, 0.35, rattle))


@effect(-19)
def ui_powerup_upgrade():
    rise = shaped(tone(0.36, [196, 392, 784], saw(6), (16, 0.03)), 0, 0.5, 0.8, 1, 0)
    return reverb(mix((0, 0.25, rise), (0, 0.8, played(XYLOPHONE, "g4 b4 d5 g5 b5 d6", 0.055)),
                      (0.33, 1, played(BRASS, "g4+b4+d5", 0, 0.25)), (0.33, 0.35, sparkle(0.5))), 0.8, 0.22)


@effect(-19)
def ui_skin_accessory_bought():
    return reverb(mix((0, 0.6, knock(500)), (0, 0.5, scatter(0.25, 9, lambda: coin(2600))), (0.1, 0.3, flutter(0.25)),
                      (0.14, 1, played(GLOCKENSPIEL, "d6 g6+b6", 0.1, 0.5)), (0.14, 0.8, played(PIZZICATO, "d4 g4+b4", 0.1))), 0.8, 0.22)


@effect(-20)
def ui_info_point_reward_collected():
    return reverb(mix((0, 1, played(CELESTA, "g5 a5 b5 d6 e6 g6 a6 b6", 0.06)), (0, 0.7, played(HARP, "g3 d4 b4 g5", 0.12)),
                      (0, 0.2, flutter(0.6)), (0.3, 0.3, sparkle(0.6, 14))), 0.9, 0.28)


@effect(-27)
def globe_swipe():
    return mix((0, 1, whoosh(0.45, 350, 1100, 500)), *[(0.03 * tick**1.4, 0.3 - 0.03 * tick, knock(1500, 0.025)) for tick in range(7)])


@effect(-23)
def globe_expand():
    return reverb(mix((0, 0.6, whoosh(0.7, 250, 800, 3000)), (0.05, 1, played(HARP, "g3 d4 g4 a4 d5 g5", 0.06)),
                      (0.38, 0.5, played(VIBRAPHONE, "b5+d6", 0))), 0.9, 0.28)


@effect(-25)
def clouds():
    gusts = [(start, 1, stereo(whoosh(1.1, 300, 900, 1700, 600), pan)) for start, pan in ((0, -0.6), (0.12, 0.6))]
    return reverb(mix(*gusts, (0.15, 0.22, played(HARP, "d5 g5 a5 d6 g6", 0.08))), 1, 0.3)


@effect(-23)
def rubber():
    return mix((0, 0.5, shaped(tremolo(tone(0.12, [330, 640], saw(7)), 75, 0.7), 0, 1, 1, 0)), (0.1, 1, boing(0.45, 420, 290, 330)))


@effect(-21)
def countdown():
    return reverb(mix((0, 1, ring(0.45, 587, GLASS)), (0, 0.9, played(MARIMBA, "d4+d5", 0, 0.15)), (0, 0.4, knock(1175))), 0.5, 0.15)


# Ambiences

AMBIENCE_SECONDS = 24


def wide(make):
    return np.stack([make(), make()], axis=1)


def bed(low, high, rate):
    return wide(lambda: noise(AMBIENCE_SECONDS, low, high) * (0.3 + 0.7 * wander(AMBIENCE_SECONDS, rate)))


def distant(*groups):
    """(count, level, maker) groups, each spread over the loop and across the stereo field."""
    layers = [((index + rng.uniform(0, 0.8)) * AMBIENCE_SECONDS / count, level * rng.uniform(0.5, 1),
               stereo(make(), rng.uniform(-0.8, 0.8))) for count, level, make in groups for index in range(count)]
    return reverb(mix(*layers), 1.6, 0.55)


def birdsong(count, gap, seconds, *hertz, fall=1.0):
    pitch = np.array(hertz) * about(1, 0.12)
    return mix(*[(gap * index, about(0.8, 0.25), shaped(tone(seconds, pitch * fall**index, (1, 0.06)), 0, 1, 0.7, 0))
                 for index in range(count)])


@effect(-34, loop=True, folder="ambience")
def forest_ambience():
    birds = distant((6, 0.8, lambda: birdsong(rng.integers(3, 6), 0.17, 0.1, 2600, 4100, 3300)),
                    (4, 0.5, lambda: birdsong(12, 0.06, 0.04, 4800, 3700, fall=0.985)),
                    (4, 0.8, lambda: birdsong(3, 0.34, 0.26, 1750, 1900, 1850, fall=0.86)),
                    (2, 0.5, lambda: mix(*[(0.055 * tap, 1 - 0.07 * tap, knock(760, 0.04)) for tap in range(11)])),
                    (110, 0.1, lambda: pop(rng.uniform(700, 1900), 0.04)))
    return folded(mix((0, 0.3, bed(120, 700, 0.25)), (0, 0.16, bed(1800, 5500, 0.4)), (0, 1, birds)), AMBIENCE_SECONDS)


@effect(-34, loop=True, folder="ambience")
def city_ambience():
    passing = lambda: mix((0, 1, whoosh(4, 350, 900, 700, 300)),
                          (0, 0.35, shaped(tone(4, np.array([96, 95, 80, 78]) * about(1, 0.2), saw(7)), 0, 0.4, 1, 0.4, 0.1, 0)))
    street = distant((6, 1, passing), (3, 0.25, lambda: band(car_horn(), 300, 1400)), (1, 0.3, lambda: ring(3.5, 330, BELL)),
                     (2, 0.14, lambda: mix(*[(0.07 * tap, 1, ring(0.5, 2900, GLASS)) for tap in range(4)])),
                     (3, 0.12, lambda: birdsong(3, 0.2, 0.07, 3400, 4300, 3000)))
    return folded(mix((0, 0.6, bed(50, 320, 0.3)), (0, 0.16, bed(400, 1600, 0.6)), (0, 1, street)), AMBIENCE_SECONDS)


@effect(-33, loop=True, folder="ambience")
def coast_ambience():
    def wave():
        swell = wide(lambda: shaped(sweep(7.5, [220, 380, 1100, 1500, 2200, 2800, 3000], 1.3), 0, 0.25, 1, 0.6, 0.35, 0.2, 0.08, 0))
        return stereo(swell, rng.uniform(-0.3, 0.3))

    gull = lambda: mix(*[(0.33 * call, 1 - 0.15 * call, squawk(0.27, 1050, 1550, 1400, 1050, rasp=160)) for call in range(rng.integers(2, 5))])
    waves = [(4.8 * index + rng.uniform(0, 1), about(0.85, 0.18), wave()) for index in range(5)]
    return folded(mix((0, 0.3, bed(70, 500, 0.2)), *waves, (0, 0.6, distant((4, 1, gull)))), AMBIENCE_SECONDS)
