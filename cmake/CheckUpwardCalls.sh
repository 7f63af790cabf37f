#!/bin/bash
# The link step of a layer's check (cmake/Layers.cmake): runs the link command it is given, which
# links the layer's library whole with only the layers below it and reports the symbols nothing
# there defines, and stops the build on each one the layer's own objects use that
# cmake/UpwardCalls.txt does not allow. A line of that list for this layer that no object uses any
# more stops it too, so the list only shrinks. The linked program is never run: it is emptied
# after the check so that it takes no room.
#
#   CheckUpwardCalls.sh LAYER ARCHIVE ALLOWED_LIST -- LINK COMMAND...
set -u
layer=$1 archive=$2 allowed=$3
shift 3
[ "${1:-}" = "--" ] && shift

output=
for ((i = 1; i <= $#; ++i)); do
    if [ "${!i}" = "-o" ]; then
        j=$((i + 1))
        output=${!j}
    fi
done

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    cat "$log"
    exit $status
fi

# "undefined symbol: NAME" and the lines under it name the objects that use it, each with its
# archive; the layer's own archive comes first on the command line, so its uses come first.
found=$(awk -v archive="$(basename "$archive")" '
    /undefined symbol: / { sub(/.*undefined symbol: /, ""); name = $0; where = ""; next }
    name != "" && /^>>> referenced by / && where == "" {
        # "File.cpp:12 (../../folder/File.cpp:12)": the path in the brackets, from the source root
        at = $0; sub(/^>>> referenced by /, "", at)
        if (match(at, /\(.*\)$/)) at = substr(at, RSTART + 1, RLENGTH - 2)
        sub(/^(\.\.\/)*/, "", at); sub(/^layers\/[^\/]*\//, "", at)
    }
    name != "" && /^>>> / && where == "" && (index($0, " in archive " archive) || index($0, "/" archive)) {
        where = at; print name "\t" where; next
    }
    !/^>>> / { name = "" }
' "$log" | sort -u -t$'\t' -k1,1)
# What else the linker said is shown and stops the build too (the link keeps going past its
# errors here, so that it lists every unresolved symbol), but for the relocations against those
# symbols, which say the same again.
failed=0
other=$(grep -v -e 'undefined symbol: ' -e '^>>> ' -e '^$' \
    -e "relocation R_[A-Z0-9_]* cannot be used against symbol '.*'; recompile with -fPIC" "$log")
if [ -n "$other" ]; then
    echo "$other" >&2
    failed=1
fi
while IFS= read -r symbol; do
    [ -z "$symbol" ] && continue
    if ! grep -qxF "undefined symbol: $symbol" <(sed -n 's/.*\(undefined symbol: \)/\1/p' "$log"); then
        grep -F "against symbol '$symbol'" "$log" >&2
        failed=1
    fi
done < <(sed -n "s/.*cannot be used against symbol '\(.*\)'; recompile with -fPIC/\1/p" "$log" | sort -u)

declare -A allowedLine=()
number=0
while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    line=${line%%#*}
    read -r lineLayer name <<<"$line"
    [ -z "${lineLayer:-}" ] && continue
    name=$(sed 's/[[:space:]]*$//' <<<"$name")
    [ "$lineLayer" = "$layer" ] && allowedLine["$name"]=$number
done <"$allowed"

declare -A used=()
while IFS=$'\t' read -r name where; do
    [ -z "$name" ] && continue
    used["$name"]=1
    if [ -z "${allowedLine[$name]:-}" ]; then
        echo "error: layer $layer calls up: $where uses $name, which no layer at or below $layer defines" >&2
        failed=1
    fi
done <<<"$found"
while IFS=$'\t' read -r number name; do
    [ -z "$name" ] && continue
    if [ -z "${used[$name]:-}" ]; then
        echo "error: cmake/$(basename "$allowed"):$number: layer $layer no longer uses $name from above; remove the line" >&2
        failed=1
    fi
done < <(for name in "${!allowedLine[@]}"; do printf '%s\t%s\n' "${allowedLine[$name]}" "$name"; done | sort -n)

if [ $failed -ne 0 ]; then
    [ -n "$output" ] && rm -f "$output"
    exit 1
fi
[ -n "$output" ] && : >"$output"
exit 0
