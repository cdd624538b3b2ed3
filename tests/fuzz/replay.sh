#!/usr/bin/env bash
# The suite's use of a fuzz target.
#   replay.sh replay TARGET CORPUS           every file of the corpus, once
#   replay.sh run TARGET CORPUS SECONDS      a bounded run that starts from the corpus
# New inputs of a run go to a scratch folder, never into the source tree; an
# input that fails is written to the working folder (the build tree), to be
# added to the corpus with its fix.
set -euo pipefail
mode=$1 target=$2 corpus=$3
# The sandboxes go to memory where there is some.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# The entropic schedule's bookkeeping grows with every edge an input reaches:
# in a target that plays the whole game it costs more than the input itself.
# Allocation stacks of five frames (the crash's own stack stays whole): the
# game allocates much, and recording 30 frames each time costs a tenth of a run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=5}
opts=(-timeout=10 -rss_limit_mb=2048 -entropic=0 -dict="$(dirname "$0")/numbers.dict"
      -artifact_prefix="$PWD/$(basename "$target")-")
case $mode in
replay)
    mapfile -t files < <(find "$corpus" -type f | sort)
    if [ ${#files[@]} -eq 0 ]; then echo "no corpus in $corpus" >&2; exit 1; fi
    exec "$target" "${opts[@]}" "${files[@]}"
    ;;
run)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    "$target" "${opts[@]}" -max_total_time="$4" -print_final_stats=1 "$scratch" "$corpus"
    ;;
*)
    echo "usage: replay.sh replay|run TARGET CORPUS [SECONDS]" >&2
    exit 2
    ;;
esac
