#!/usr/bin/env bash
# scripts/install: the earlier layout is moved once and whole, the user's files are never written,
# the program is replaced, the bank and figures are only added. Runs on a fake build folder.
# Given PREPARE, the program that makes the folder ready as a package build of velk does at each start
# (from a folder holding "data" and zuhan/), the same scenario runs against it instead: both follow
# the same rules, except that the package's programs and help page stay where the package put them.
set -euo pipefail
source_dir="$(cd "${1:?usage: test_install.sh SOURCE_DIR [PREPARE]}" && pwd)"
prepare="${2:-}"
install_now() {
  if [ -n "$prepare" ]; then "$prepare" "$build/sample"; else "$source_dir/scripts/install" "$build"; fi
}
programs() {
  [ -z "$prepare" ] || return 0
  same "$build/app/velk" "$folder/velk"
  same "$build/app/help.html" "$folder/help.html"
  same "$build/tools/velk-bank" "$folder/velk-bank"
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
same() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }

build="$work/build"
mkdir -p "$build/app" "$build/tools" "$build/sample/zuhan"
printf 'velk 1\n' > "$build/app/velk"
printf '<!doctype html>\n' > "$build/app/help.html"
printf 'velk-bank\n' > "$build/tools/velk-bank"
printf 'sample bank\r\n' > "$build/sample/data"
printf 'sample figure\n' > "$build/sample/zuhan/ecg.jpg"
printf 'sample figure 2\n' > "$build/sample/zuhan/new.jpg"

export HOME="$work/home"
export XDG_DATA_HOME="$work/xdg"
unset VELK_DRIVES
earlier="$XDG_DATA_HOME/velk"
folder="$earlier/drives/c/Program Files/Harwick/Tessel"

# The earlier layout: bank, history and settings in the data folder, figures already under drives/.
mkdir -p "$earlier" "$folder/zuhan" "$work/saved"
printf 'my own bank\r\n' > "$earlier/data"
printf '4510001\r\n1\r\n300\r\n*\r\n0\r\n' > "$earlier/rireki"
printf 'damaged\r\n' > "$earlier/rireki.bak"
printf '0\r\n0\r\n1\r\n0\r\n*\r\n' > "$earlier/set1"
printf '1\r\n0\r\n' > "$earlier/set2"
printf 'my figure\n' > "$folder/zuhan/ecg.jpg"
cp -p "$earlier"/{data,rireki,rireki.bak,set1,set2} "$folder/zuhan/ecg.jpg" "$work/saved/"

out="$(install_now 2>&1)"
grep -q "moved data rireki rireki.bak set1 set2" <<<"$out" || fail "no notice of the move: $out"
for name in data rireki rireki.bak set1 set2; do
  [ ! -e "$earlier/$name" ] || fail "$name left in the earlier place"
  same "$work/saved/$name" "$folder/$name"
done
same "$work/saved/ecg.jpg" "$folder/zuhan/ecg.jpg"
same "$build/sample/zuhan/new.jpg" "$folder/zuhan/new.jpg"
programs
if [ -z "$prepare" ]; then
  [ -x "$folder/velk" ] && [ -x "$folder/velk-bank" ] || fail "programs not executable"
else
  [ ! -e "$folder/velk" ] || fail "the package's velk was copied"
fi

# Again, with a newer build: only the program changes, and nothing is moved a second time.
printf 'velk 2\n' > "$build/app/velk"
out="$(install_now 2>&1)"
[ -z "$out" ] || fail "unexpected output on the second install: $out"
programs
for name in data rireki set1 set2; do same "$work/saved/$name" "$folder/$name"; done
leftovers="$(find "$folder" -name '*.new')"
[ -z "$leftovers" ] || fail "left behind: $leftovers"

# A file in both places: neither is lost, and the user is told.
printf 'another history\r\n' > "$earlier/rireki"
out="$(install_now 2>&1)"
grep -q "rireki was not moved" <<<"$out" || fail "no warning for a file in both places: $out"
same "$work/saved/rireki" "$folder/rireki"
grep -q "another history" "$earlier/rireki" || fail "the earlier rireki was lost"

# A first install elsewhere (VELK_DRIVES): the sample bank is seeded.
export VELK_DRIVES="$work/drives"
rm "$earlier/rireki"
install_now >/dev/null
same "$build/sample/data" "$VELK_DRIVES/c/Program Files/Harwick/Tessel/data"
same "$build/sample/zuhan/ecg.jpg" "$VELK_DRIVES/c/Program Files/Harwick/Tessel/zuhan/ecg.jpg"
echo "install${prepare:+ (package build)}: all passed"
