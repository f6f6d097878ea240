#!/usr/bin/env bash
# Makes the shipped sound files: the Mandarin word recordings of the spoken time (assets/Sounds/VoiceTime/)
# spoken by espeak-ng, and a few short chimes for the sound action (assets/Sounds/) synthesised by sox.
# Every file is 16-bit mono PCM WAV at 16 kHz, with the silence around each word trimmed.
# Needs the Debian packages espeak-ng and sox (apt-get install espeak-ng sox).
# Usage: tools/make-voice-files.sh [output folder, default assets/Sounds]
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-assets/Sounds}"
voice_dir="$out/VoiceTime"
rate=16000
mkdir -p "$voice_dir"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# sox options for the stored format; no dither, so that the same input gives the same bytes.
format=(-D -r "$rate" -b 16 -c 1 -e signed-integer)

# word file name, the Mandarin word it speaks, and that word in pinyin with tone numbers: the pinyin is what
# is spoken, since the voice's character dictionary misreads some words (凌晨).
words=(
    "timenow 现在时刻 xian4 zai4 shi2 ke4"
    "am0 凌晨 ling2 chen2" "am1 上午 shang4 wu3" "pm 下午 xia4 wu3" "em 晚上 wan3 shang4"
    "t1 一 yi1" "t2 两 liang3"
    "t00 零 ling2" "t01 一 yi1" "t02 二 er4" "t03 三 san1" "t04 四 si4" "t05 五 wu3" "t06 六 liu4"
    "t07 七 qi1" "t08 八 ba1" "t09 九 jiu3" "t10 十 shi2" "t11 十一 shi2 yi1" "t12 十二 shi2 er4"
    "t20 二十 er4 shi2" "t30 三十 san1 shi2" "t40 四十 si4 shi2" "t50 五十 wu3 shi2"
    "point 点 dian3" "min 分 fen1"
)

for entry in "${words[@]}"; do
    read -r name _ pinyin <<<"$entry"
    espeak-ng -v cmn-latn-pinyin -s 150 -w "$work/$name.wav" "$pinyin"
    # Trim the leading and trailing silence, leave 60 ms of pause after the word, peak at -1 dBFS.
    sox "$work/$name.wav" "${format[@]}" "$voice_dir/$name.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0 0.06 gain -n -1
done

# A soft bell: one decaying tone with an octave above it.
sox -n "${format[@]}" "$out/ding.wav" synth 1.2 sine 880 sine 1760 remix 1,2 \
    fade q 0.005 1.2 1.1 gain -n -3
# A two-note door chime, high then low.
sox -n "${format[@]}" "$work/high.wav" synth 0.6 sine 784 fade q 0.005 0.6 0.55 gain -n -3
sox -n "${format[@]}" "$work/low.wav" synth 1.0 sine 622 fade q 0.005 1.0 0.95 gain -n -3
sox "$work/high.wav" "$work/low.wav" "${format[@]}" "$out/chime.wav"
# Three short beeps.
sox -n "${format[@]}" "$work/beep.wav" synth 0.12 square 1000 fade q 0.005 0.12 0.01 gain -n -9 pad 0 0.1
sox "$work/beep.wav" "$work/beep.wav" "$work/beep.wav" "${format[@]}" "$out/beeps.wav"

# Every file must hold sound: report each one's length and fail on an empty one.
status=0
for file in "$voice_dir"/*.wav "$out"/*.wav; do
    samples="$(soxi -s "$file")"
    printf '%-40s %s s\n' "$file" "$(soxi -D "$file")"
    if [ "$samples" -eq 0 ]; then
        echo "empty: $file" >&2
        status=1
    fi
done
du -ch "$out"/*.wav "$voice_dir"/*.wav | tail -1
exit "$status"
