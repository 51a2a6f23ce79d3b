#!/usr/bin/env bash
# Makes the app's interface sounds, one short mono Ogg Vorbis file at 16 kHz per sound category, in
# app/resources/audio/ui: soft chimes, clicks and little tunes of sine tones. The files are committed: the
# build needs no sound tool. Run it after changing a sound below (it needs oggenc from vorbis-tools and
# python3); the "Interface" scene's UISoundPlayer lists the files in category order.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/app/resources/audio/ui
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for tool in oggenc python3; do
  command -v "$tool" >/dev/null || { echo "make-ui-sounds: $tool is needed" >&2; exit 1; }
done
mkdir -p "$out"

python3 - "$tmp" <<'PY'
import math, random, struct, sys, wave
rate = 16000
random.seed(7)
def write(name, samples):
    with wave.open(sys.argv[1] + "/" + name + ".wav", "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))
def tone(freq, seconds, volume=0.5, attack=0.005, release=0.08, bell=True):
    n = int(rate * seconds)
    for i in range(n):
        t = i / rate
        envelope = min(1.0, t / attack) * min(1.0, (n - i) / (release * rate))
        decay = math.exp(-3.0 * t / seconds) if bell else 1.0
        yield volume * envelope * decay * (math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(6 * math.pi * freq * t))
def glide(f0, f1, seconds, volume=0.4):
    n = int(rate * seconds)
    phase = 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / rate
        envelope = min(1.0, i / (0.01 * rate)) * min(1.0, (n - i) / (0.05 * rate))
        yield volume * envelope * math.sin(phase)
def click(freq, volume=0.5):
    return list(tone(freq, 0.06, volume, attack=0.001, release=0.03))
def rustle(seconds, volume=0.25):
    n = int(rate * seconds)
    last = 0.0
    for i in range(n):
        last = 0.6 * last + 0.4 * random.uniform(-1, 1)
        yield volume * last * math.sin(math.pi * i / n)
def seq(*parts):
    return [s for p in parts for s in p]
def rest(seconds):
    return [0.0] * int(rate * seconds)
C5, D5, E5, G5, A5, C6, D6, E6 = 523.3, 587.3, 659.3, 784.0, 880.0, 1046.5, 1174.7, 1318.5
write("download-book", seq(tone(E6, 0.12), tone(C6, 0.12), tone(G5, 0.2)))
write("download-finished", seq(tone(C5, 0.1), tone(E5, 0.1), tone(G5, 0.1), tone(C6, 0.35)))
write("favorite-off", seq(tone(A5, 0.1), tone(E5, 0.22)))
write("favorite-on", seq(tone(E5, 0.1), tone(A5, 0.12), tone(E6, 0.3, 0.3)))
write("go-back-to-library", list(glide(900, 450, 0.22)))
for index, freq in enumerate([C5, D5, E5, G5, A5, C6, D6], start=1):
    write("language-%d" % index, seq(tone(freq, 0.09, 0.4), tone(freq * 1.5, 0.2, 0.35)))
write("open-book", seq(rustle(0.18), tone(G5, 0.2, 0.35)))
write("select-animated", click(G5))
write("select-book", click(C6))
write("select-favorites", click(E6))
write("select-interactive", click(A5))
write("settings", seq(tone(196.0, 0.08, 0.6, release=0.04), rest(0.04), tone(220.0, 0.1, 0.5, release=0.05)))
write("start-book", seq(tone(G5, 0.1), tone(C6, 0.1), tone(E6, 0.1), tone(G5 * 2, 0.4, 0.4)))
write("unselect-category", click(E5, 0.4))
PY
for wav in "$tmp"/*.wav; do
  oggenc --quiet --resample 16000 -q 0 --discard-comments -o "$out/$(basename "$wav" .wav).ogg" "$wav"
done
