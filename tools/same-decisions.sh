#!/bin/sh
# Whether two builds of the game decide the same: seeded headless runs of the first stage, a
# boss stage (stage 10), two story battles (stage 5's forest beast and stage 40's Falker) and the
# arena, a minute each, printed with --print-state by both and
# compared byte for byte. For a change that must leave the game's decisions alone (a faster
# start, a cheaper frame).
#
#   tools/same-decisions.sh OLD_GAME NEW_GAME [CONTENT_DIR]
#
# Exit 0 when every run prints the same bytes; 1 naming the runs that differ.
set -u
[ $# -ge 2 ] || { echo "usage: $0 OLD_GAME NEW_GAME [CONTENT_DIR]" >&2; exit 2; }
old=$1 new=$2
content=${3:+--content-dir $3}
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
differ=0
for scene in 5 9 14 44 47; do
    for side in old new; do
        eval bin=\$$side
        rm -rf "$work/data"
        # shellcheck disable=SC2086
        "$bin" --headless --frames 3600 --seed 1 --scene "$scene" --print-state --data-dir "$work/data" $content \
            >"$work/$side-$scene.json" 2>"$work/$side-$scene.err"
        echo "$?" >"$work/$side-$scene.status"
    done
    if cmp -s "$work/old-$scene.json" "$work/new-$scene.json" && cmp -s "$work/old-$scene.status" "$work/new-$scene.status"; then
        echo "scene $scene: the same ($(wc -c <"$work/new-$scene.json") bytes)"
    else
        echo "scene $scene: differs"
        differ=1
    fi
done
exit $differ
