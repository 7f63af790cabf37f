#!/bin/bash
# The link check of the layers (cmake/CheckUpwardCalls.sh) on three tiny layers: "low" calls a
# function and reads a value that only "high" defines, "mid" calls only into "low". The check of
# a layer stops on an upward use its list does not allow, passes once it does, stops on a line
# no longer needed, and leaves to the lower layer's own check what the lower layer uses.
#
#   UpwardCallsCheckTest.sh SCRIPT COMPILER LINK_FLAGS...
set -u
script=$1 compiler=$2
shift 2
flags=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

cat >low.cpp <<'EOF'
int Up();
extern int upValue;
int Low() { return Up() + upValue; }
EOF
cat >mid.cpp <<'EOF'
int Low();
int Mid() { return Low(); }
EOF
echo 'int main() { return 0; }' >main.cpp
for f in low mid main; do
    "$compiler" -g -c "$f.cpp" -o "$f.o" || exit 1
done
ar qc liblow.a low.o && ar qc libmid.a mid.o || exit 1

failures=0
fail() {
    echo "FAILED: $1" >&2
    echo "$2" | sed 's/^/    /' >&2
    failures=$((failures + 1))
}
# check LAYER ALLOWED_LINES ARCHIVES...: the check's exit status, its output in $said
check() {
    local layer=$1 allowed=$2
    shift 2
    printf '%b' "$allowed" >allowed.txt
    said=$(bash "$script" "$layer" "lib$layer.a" allowed.txt -- "$compiler" "${flags[@]}" main.o -o program \
        -Wl,--whole-archive "$@" -Wl,--no-whole-archive 2>&1)
}

check low "" liblow.a
status=$?
[ $status -ne 0 ] || fail "an unlisted upward call passed" "$said"
grep -q "layer low calls up: .*low.cpp:3 uses Up()" <<<"$said" || fail "the call is not named with its file" "$said"
grep -q "uses upValue" <<<"$said" || fail "the value read from above is not named" "$said"
[ ! -e program ] || fail "a failed check left its program" "$said"

check low "# the low layer's list\nlow Up()  # until it is a hook\nlow upValue  # the same\n" liblow.a
[ $? -eq 0 ] || fail "allowed upward uses stopped the build" "$said"
[ -z "$said" ] || fail "a passing check said something" "$said"
[ -e program ] && [ ! -s program ] || fail "the checked program was not emptied" "$(ls -l program 2>&1)"

check low "low Up()\nlow upValue\nlow Gone()  # made no more\n" liblow.a
[ $? -ne 0 ] || fail "a line no longer needed passed" "$said"
grep -q "allowed.txt:3: layer low no longer uses Gone()" <<<"$said" || fail "the stale line is not named" "$said"

check mid "" libmid.a liblow.a
[ $? -eq 0 ] || fail "the middle layer was charged with the low layer's upward calls" "$said"

check mid "" libmid.a
[ $? -ne 0 ] || fail "a call from mid into a layer not linked passed" "$said"
grep -q "layer mid calls up: .*mid.cpp:2 uses Low()" <<<"$said" || fail "the call from mid is not named" "$said"

[ $failures -eq 0 ] && echo "every case passed"
exit $((failures != 0))
