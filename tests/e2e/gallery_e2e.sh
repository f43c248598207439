#!/usr/bin/env bash
# The gallery example as a user runs it: the picture through the linear frame
# buffer and through the banked window is the same, and is the one in docs/;
# its command line gives status 0 for --help and 2, with one line on standard
# error, for a bad one.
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

"$bin" "$work/linear.png" >/dev/null || fail "vbe2: exit status $?"
"$bin" --profile=vbe1.2 "$work/banked.png" >/dev/null || fail "vbe1.2: exit status $?"
cmp -s "$work/linear.png" "$work/banked.png" || fail "the banked window draws another picture"
cmp -s "$work/linear.png" "$docs/gallery.png" ||
  fail "the picture is not docs/gallery.png (after a deliberate change: gallery docs/gallery.png)"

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
