#!/usr/bin/env bash
# The gallery example as a user runs it: the picture through the linear frame
# buffer and through the banked window is the same, and is the one in docs/;
# the files panel leaves nothing behind, and without a temporary directory
# says so and ends with 5; its command line gives status 0 for --help and 2,
# with one line on standard error, for a bad one.
# Usage: gallery_e2e.sh GALLERY_EXECUTABLE
set -u
bin=$1
docs=$(dirname "$0")/../../docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

mkdir "$work/tmp"
export TMPDIR="$work/tmp"
"$bin" "$work/linear.png" >/dev/null || fail "vbe2: exit status $?"
"$bin" --profile=vbe1.2 "$work/banked.png" >/dev/null || fail "vbe1.2: exit status $?"
[[ -z $(ls -A "$work/tmp") ]] || fail "the files panel left behind: $(ls -A "$work/tmp")"
cmp -s "$work/linear.png" "$work/banked.png" || fail "the banked window draws another picture"
cmp -s "$work/linear.png" "$docs/gallery.png" ||
  fail "the picture is not docs/gallery.png (after a deliberate change: gallery docs/gallery.png)"

# The files panel with nowhere to save: the picture is still written, the
# failure told in one line and the status 5.
TMPDIR="$work/none" "$bin" "$work/no_tmp.png" >/dev/null 2>"$work/err"
rc=$?
[[ $rc == 5 ]] || fail "no temporary directory: exit status $rc, not 5"
[[ $(cat "$work/err") == "gallery: no temporary directory to save the files in" ]] ||
  fail "no temporary directory: $(cat "$work/err")"
[[ -s "$work/no_tmp.png" ]] || fail "no temporary directory: no picture"

"$bin" --help >"$work/out" 2>"$work/err" || fail "--help: exit status $?"
grep -q -- "--profile" "$work/out" || fail "--help says nothing of --profile"
for bad in "" "--profile=cga $work/x.png" "$work/x.pcx" "$work/none/x.png" "--bogus $work/x.png" \
           "$work/a.png $work/b.png"; do
  read -ra args <<<"$bad"
  "$bin" "${args[@]}" >"$work/out" 2>"$work/err"
  rc=$?
  [[ $rc == 2 ]] || fail "'$bad': exit status $rc, not 2"
  [[ $(wc -l <"$work/err") == 1 ]] || fail "'$bad': not one line: $(cat "$work/err")"
  [[ ! -e "$work/x.png" && ! -e "$work/a.png" ]] || fail "'$bad': wrote a picture"
done
echo "PASS (gallery)"
