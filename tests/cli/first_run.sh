#!/usr/bin/env bash
# Usage: first_run.sh <zendra binary> <source dir>
# A first launch on an empty data directory, driven by an input script:
# the loading screen waits for the language chooser, English is chosen, the
# title menu follows and its start button opens the save-slot screen, whose
# back key returns to the title menu. Run without a window and in a window
# (SDL's dummy video driver); a second launch asks for no language.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$tmp/first.txt" <<'SCRIPT'
# The loading screen shows the chooser and waits for it.
frames 30
expect-model 0
expect-text Ngôn ngữ-Language
seconds 2
expect-model 0
tap-frame mven_dis.png
# Twelve steps of 0.3 s, then a fade of 0.5 s.
seconds 5
expect-model 1
frames 30
tap-frame btplaygo.png
frames 2
expect-model 2
# The texts are English now.
expect-text Start
back
frames 2
expect-model 1
SCRIPT

cat >"$tmp/again.txt" <<'SCRIPT'
# The language is stored: loading starts at once.
frames 2
expect-model 0
seconds 5
expect-model 1
SCRIPT

for mode in headless window; do
    data="$tmp/data-$mode"
    args=(--data-dir "$data" --seed 7 --clock 1700000000)
    if [ "$mode" = headless ]; then args+=(--headless); else args+=(--mute); fi
    SDL_VIDEODRIVER=dummy "$bin" "${args[@]}" --script "$tmp/first.txt" >/dev/null 2>"$tmp/err"
    rc=$?
    [ "$rc" -eq 0 ] || { grep -v "^---" "$tmp/err" | tail -5 >&2; fail "$mode: the first run exited $rc"; }
    [ -f "$data/settings.xml" ] || fail "$mode: no settings were written"
    grep -q "zendralang" "$data/settings.xml" || fail "$mode: the language was not stored"
    SDL_VIDEODRIVER=dummy "$bin" "${args[@]}" --script "$tmp/again.txt" >/dev/null 2>"$tmp/err"
    rc=$?
    [ "$rc" -eq 0 ] || { grep -v "^---" "$tmp/err" | tail -5 >&2; fail "$mode: the second run exited $rc"; }
done

echo "ok"
