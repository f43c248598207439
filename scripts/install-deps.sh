#!/usr/bin/env bash
# Installs the Debian packages of the given lists (files in scripts/, default
# packages-run.txt and packages.txt) that are missing: as root directly,
# otherwise through sudo. Without apt, or as a user without sudo, it names the
# missing packages and the command to run as root, and fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 0 ]] && set -- packages-run.txt packages.txt
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "install-deps: this system has no apt (Debian or Ubuntu); install by hand what" \
    "scripts/$* list, under your system's names, then run again" >&2
  exit 1
fi
missing=()
for list in "$@"; do
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done < "$here/$list"
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
# sudo resets the environment: the front-end setting goes through env.
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}")
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: there is no sudo here; as root, run:" >&2
  echo "  apt-get update -q && ${install[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" "${install[@]}"
