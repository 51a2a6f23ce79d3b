#!/usr/bin/env bash
# Speaks the narration of the sample titles with espeak-ng (moon-garden in English, the others in English and
# German), and makes lantern-walk's music and the owl's hoot, as small mono Ogg Vorbis files at 16 kHz
# in samples/titles/ID/audio. The files are committed: the build needs no speech tool. Run it after changing
# a line below (it needs espeak-ng, oggenc from vorbis-tools and python3), then scripts/pack-samples.sh.
# With a title id as argument only that title's files are made (the others' bundles stay as they are).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
only=${1:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for tool in espeak-ng oggenc python3; do
  command -v "$tool" >/dev/null || { echo "make-narration: $tool is needed" >&2; exit 1; }
done

# encode NAME.wav OUTPUT: mono, 16 kHz, low quality (speech and a soft tune need no more).
encode() {
  oggenc --quiet --resample 16000 -q 0 --discard-comments -o "$2" "$1"
}

# speak TITLE VOICE PAGE TEXT
speak() {
  [ -z "$only" ] || [ "$only" = "$1" ] || return 0
  local out=$root/samples/titles/$1/audio
  mkdir -p "$out/narration/$2"
  espeak-ng -v "$2" -s 140 -p 55 -w "$tmp/$1.$3.$2.wav" "$4"
  encode "$tmp/$1.$3.$2.wav" "$out/narration/$2/$3.ogg"
}

speak lantern-walk en cover "Lantern Walk. Tonight, we take our little lantern for a walk."
speak lantern-walk en meadow "In the meadow, the fireflies dance around our lantern."
speak lantern-walk en pond "At the pond, a little frog jumps from lily pad to lily pad."
speak lantern-walk en owl-tree "High up in the old tree, the owl is fast asleep. Give the tree a gentle shake to wake her up."
speak lantern-walk de cover "Die Laternenwanderung. Heute Abend gehen wir mit unserer kleinen Laterne spazieren."
speak lantern-walk de meadow "Auf der Wiese tanzen die Glühwürmchen um unsere Laterne."
speak lantern-walk de pond "Am Teich hüpft ein kleiner Frosch von Seerosenblatt zu Seerosenblatt."
speak lantern-walk de owl-tree "Hoch oben im alten Baum schläft die Eule tief und fest. Schüttle den Baum ganz sanft, damit sie aufwacht."

speak content-app-introduction en welcome "Welcome to the reading room! Tap the book, and it opens."
speak content-app-introduction en turning-pages "To turn a page, swipe across the screen. Or tap the corner of the page."
speak content-app-introduction en the-menu "Pull down from the top with two fingers, and the menu comes out. From there you can go back to the library, or keep a story as a favourite."
speak content-app-introduction en off-you-go "Now you know how the books work. Tap the door, and off you go to the library!"
speak content-app-introduction de welcome "Willkommen im Lesezimmer! Tippe auf das Buch, und es geht auf."
speak content-app-introduction de turning-pages "Um eine Seite umzublättern, wische über den Bildschirm. Oder tippe auf die Ecke der Seite."
speak content-app-introduction de the-menu "Ziehe mit zwei Fingern von oben nach unten, und das Menü kommt heraus. Dort geht es zurück in die Bibliothek, oder du merkst dir eine Geschichte als Liebling."
speak content-app-introduction de off-you-go "Jetzt weißt du, wie die Bücher funktionieren. Tippe auf die Tür, und ab geht es in die Bibliothek!"

speak moon-garden en garden-gate "Moon Garden. When the moon comes up, the garden gate opens. Tap the gate, and come inside."
speak moon-garden en moon-flowers "The moon rises over the flower beds. Tap the bud, and watch the moon flower open."
speak moon-garden en dandelion-hill "On the hill stands a dandelion, round and white. Tap it, and blow its seeds away."
speak moon-garden en night-sky "Look up! Something bright is racing across the night sky."
speak moon-garden en firefly-hedge "In the hedge, the fireflies blink their little lights, each one in its own time."
speak moon-garden en moonlit-path "The moonlit path winds through the garden, all the way to the gate."
speak moon-garden en night-moth "A night moth hovers over the lilies. Tap the moth, and follow it up to the moon."
speak moon-garden en snowy-garden "Good night, moon garden. Summer or winter, the garden sleeps under the moon."

speak red-boots-in-the-rain en rainy-street "Red Boots in the Rain. It is raining on our street. Time for the red boots!"
speak red-boots-in-the-rain en puddles "Puddles everywhere! Big ones, small ones, and one just right for jumping."
speak red-boots-in-the-rain en jump-in-the-puddle "Carry the red boot to the puddle, and let it jump in."
speak red-boots-in-the-rain en the-shop-sign "The shop sign swings in the wind. Give it a push, and ring the bell."
speak red-boots-in-the-rain en raindrops "Tip the raindrops this way and that. Tap the cloud to set the big drop free."
speak red-boots-in-the-rain en puddle-sky "The rain is stopping. Look, the puddle shows the sky."
speak red-boots-in-the-rain de rainy-street "Rote Stiefel im Regen. Es regnet in unserer Straße. Zeit für die roten Stiefel!"
speak red-boots-in-the-rain de puddles "Überall Pfützen! Große, kleine, und eine gerade richtig zum Hineinspringen."
speak red-boots-in-the-rain de jump-in-the-puddle "Trag den roten Stiefel zur Pfütze, und lass ihn hineinspringen."
speak red-boots-in-the-rain de the-shop-sign "Das Ladenschild schaukelt im Wind. Gib ihm einen Schubs, und läute die Glocke."
speak red-boots-in-the-rain de raindrops "Kipp die Regentropfen hin und her. Tippe auf die Wolke, dann springt der große Tropfen heraus."
speak red-boots-in-the-rain de puddle-sky "Der Regen hört auf. Schau, in der Pfütze ist der Himmel."

speak the-little-lighthouse en harbour "The Little Lighthouse. The little boats rock by the quay, and the gulls wake the harbour."
speak the-little-lighthouse en lighthouse "The lighthouse stands tall on the rocks. Flip the switch, and the lamp begins to glow."
speak the-little-lighthouse en night-sea "The stars come out over the sea. The beam sweeps across the water, so every boat finds its way home."
speak the-little-lighthouse de harbour "Der kleine Leuchtturm. Die kleinen Boote schaukeln am Kai, und die Möwen wecken den Hafen."
speak the-little-lighthouse de lighthouse "Der Leuchtturm steht hoch oben auf den Felsen. Drück den Schalter, und die Lampe fängt an zu leuchten."
speak the-little-lighthouse de night-sea "Über dem Meer gehen die Sterne auf. Der Lichtstrahl streicht über das Wasser, damit jedes Boot nach Hause findet."

[ -z "$only" ] || [ "$only" = lantern-walk ] || exit 0
out=$root/samples/titles/lantern-walk/audio
# The music: a soft lullaby of eight notes that loops without a click; the hoot: two low "hoo"s with a
# pause between them.
python3 - "$tmp" <<'PY'
import math, struct, sys, wave
rate = 16000
def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))
def note(freq, seconds, volume):
    n = int(rate * seconds)
    for i in range(n):
        envelope = min(1.0, i / (0.04 * rate)) * min(1.0, (n - i) / (0.12 * rate))
        yield volume * envelope * (math.sin(2 * math.pi * freq * i / rate) + 0.3 * math.sin(4 * math.pi * freq * i / rate))
tune = [392.0, 329.6, 349.2, 293.7, 329.6, 261.6, 293.7, 392.0]
write(sys.argv[1] + "/music.wav", [s for f in tune for s in note(f, 0.5, 0.25)])
hoot = list(note(330.0, 0.35, 0.8)) + [0.0] * int(rate * 0.25) + list(note(300.0, 0.55, 0.8))
write(sys.argv[1] + "/hoot.wav", hoot)
PY
mkdir -p "$out/music" "$out/effects"
encode "$tmp/music.wav" "$out/music/lullaby.ogg"
encode "$tmp/hoot.wav" "$out/effects/owl-hoot.ogg"
