"""Building blocks for sounds. A signal is a float array: (frames,) for mono, (frames, 2) for stereo."""

import numpy as np
from scipy import ndimage, signal

RATE = 44100
rng = np.random.default_rng(0)


def reseed(name):
    """Ties every random draw to the sound's name, so that rendering one sound never changes another."""
    rng.bit_generator.state = np.random.default_rng(list(name.encode())).bit_generator.state


def frames(seconds):
    return int(round(seconds * RATE))


def times(seconds):
    return np.arange(frames(seconds)) / RATE


def db(decibels):
    return 10 ** (decibels / 20)


def curve(seconds, points):
    """A number, or a list of evenly spaced values joined by straight lines, as one value a frame."""
    points = np.atleast_1d(points)
    return np.interp(np.linspace(0, 1, frames(seconds)), np.linspace(0, 1, len(points)), points)


def glide(seconds, hertz):
    return np.exp(curve(seconds, np.log(hertz)))


def scaled(x, gains):
    return x * (gains if x.ndim == 1 else gains[:, None])


def shaped(x, *levels):
    """Applies evenly spaced levels, with the corners rounded off."""
    return scaled(x, ndimage.uniform_filter1d(curve(len(x) / RATE, levels), frames(0.004), mode="constant"))


def struck(x, attack=0.002):
    """A quick attack, then a decay that reaches silence at the signal's end."""
    position = np.linspace(0, 1, len(x))
    return scaled(x, np.minimum(np.arange(len(x)) / frames(attack), 1) * np.exp(-5 * position) * (1 - position**4))


def tone(seconds, hertz, partials=(1,), vibrato=(0, 0)):
    """Harmonics of a gliding pitch; vibrato is (rate in Hz, depth as a share of the pitch)."""
    pitch = glide(seconds, hertz) * (1 + vibrato[1] * np.sin(2 * np.pi * vibrato[0] * times(seconds)))
    phase = 2 * np.pi * np.cumsum(pitch) / RATE
    return sum(level * np.sin(n * phase) * (n * pitch < 16000) for n, level in enumerate(partials, 1))


def saw(count):
    return [1 / n for n in range(1, count + 1)]


def tremolo(x, rate, depth):
    return scaled(x, 1 - depth * (0.5 - 0.5 * np.cos(2 * np.pi * rate * np.arange(len(x)) / RATE)))


def band(x, low, high, order=2):
    """Band-pass that wraps around, so a loop stays seamless."""
    hertz = np.maximum(np.fft.rfftfreq(len(x), 1 / RATE), 1e-3)
    response = 1 / np.sqrt((1 + (low / hertz) ** (2 * order)) * (1 + (hertz / high) ** (2 * order)))
    return np.fft.irfft(scaled(np.fft.rfft(x, axis=0), response), len(x), axis=0)


def noise(seconds, low, high):
    x = band(rng.standard_normal(frames(seconds)), low, high)
    return x / (3 * x.std())


def wander(seconds, rate):
    """A slow random movement between 0 and 1 that ends where it began."""
    spectrum = np.zeros(frames(seconds) // 2 + 1, complex)
    count = max(2, int(rate * seconds))
    spectrum[1 : count + 1] = rng.standard_normal(count) + 1j * rng.standard_normal(count)
    x = np.fft.irfft(spectrum, frames(seconds))
    return (x - x.min()) / np.ptp(x)


def sweep(seconds, hertz, octaves=0.6):
    """Noise through a moving band: air, cloth and water."""
    bins, steps, spectrum = signal.stft(rng.standard_normal(frames(seconds)), RATE, nperseg=512)
    centre = np.interp(steps / seconds, np.linspace(0, 1, len(hertz)), np.log2(hertz))
    distance = (np.log2(np.maximum(bins, 1))[:, None] - centre) / octaves
    x = signal.istft(spectrum * np.exp(-0.5 * distance**2) / 2 ** (centre / 2), RATE, nperseg=512)[1]
    return x[: frames(seconds)] / (3 * x.std())


WOOD = ((1, 1), (2.57, 0.5), (4.2, 0.25), (6.3, 0.1))
GLASS = ((1, 1), (2.0, 0.25), (3.01, 0.12), (5.4, 0.05))
BELL = ((0.5, 0.3), (1, 1), (1.19, 0.5), (1.5, 0.3), (2, 0.7), (2.66, 0.35), (4.1, 0.15))
METAL = ((1, 1), (1.47, 0.8), (2.09, 0.7), (2.83, 0.5), (3.92, 0.4), (5.13, 0.2))


def ring(seconds, hertz, modes):
    """A struck body; its higher modes die sooner."""
    return mix(*[(0, level, struck(tone(seconds / max(1, ratio) ** 0.6, hertz * ratio), 0.001)) for ratio, level in modes])


def stereo(x, pan=0.0):
    if x.ndim == 1:
        x = np.stack([x, x], axis=1)
    angle = (pan + 1) * np.pi / 4
    return x * np.sqrt(2) * np.array([np.cos(angle), np.sin(angle)])


def mono(x):
    return x if x.ndim == 1 else x.mean(axis=1)


def unit(x):
    return x / np.abs(x).max()


def mix(*layers):
    """Sums (start in seconds, peak level, signal) layers."""
    wide = any(x.ndim == 2 for _, _, x in layers)
    length = max(frames(start) + len(x) for start, _, x in layers)
    out = np.zeros((length, 2) if wide else length)
    for start, level, x in layers:
        if np.any(x):
            out[frames(start) : frames(start) + len(x)] += level * unit(stereo(x) if wide else x)
    return out


def folded(x, seconds):
    """Makes a loop: whatever rings past the end is heard at the beginning."""
    length = frames(seconds)
    out = np.zeros((length,) + x.shape[1:])
    for start in range(0, len(x), length):
        piece = x[start : start + length]
        out[: len(piece)] += piece
    return out


def reverb(x, seconds, wet):
    """Adds a room whose highs die first; mono stays mono."""
    def response():
        tail = struck(noise(seconds, 250, 2500), 0.02)
        air = struck(noise(seconds / 2, 2500, 8000), 0.01)
        room = mix((0.015, 1, tail), (0.015, 0.6, air))
        return room / np.linalg.norm(room)

    rooms = [signal.fftconvolve(mono(x), response()) for _ in range(x.ndim)]
    out = wet * (rooms[0] if x.ndim == 1 else np.stack(rooms, axis=1))
    out[: len(x)] += x
    return out


def loudness(x, short=False):
    """LUFS: gated over the whole signal, or of its loudest fifth of a second. Mono counts as sent to both sides."""
    x = stereo(x)
    x = signal.lfilter([1.5308, -2.6510, 1.1691], [1, -1.6637, 0.7126], x, axis=0)
    x = signal.lfilter([1, -2, 1], [1, -1.98917, 0.98920], x, axis=0)
    power = ndimage.uniform_filter1d((x**2).sum(axis=1), frames(0.2 if short else 0.4), mode="constant")[::441]
    power = power.max() if short else power[power > power.mean() / 10].mean()
    return 10 * np.log10(power) - 0.691


def limited(x, ceiling):
    """Turns peaks above the ceiling down smoothly, looking ahead and around a loop's seam."""
    peaks = np.abs(x) if x.ndim == 1 else np.abs(x).max(axis=1)
    gains = np.minimum(1, ceiling / np.maximum(peaks, 1e-9))
    width = frames(0.012)
    gains = ndimage.minimum_filter1d(gains, 2 * width + 1, mode="wrap")
    return scaled(x, ndimage.uniform_filter1d(gains, width, mode="wrap"))


def trimmed(x):
    """Cuts the inaudible tail off a one-shot and makes it begin and end at zero."""
    level = np.abs(mono(x))
    x = x[: np.flatnonzero(level > level.max() * db(-52))[-1] + 1]
    index = np.arange(len(x))
    return scaled(x, np.minimum(index / 20, 1) * np.minimum(index[::-1] / min(frames(0.08), len(x) / 4), 1))
