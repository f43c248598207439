#!/usr/bin/env bash
# Installs the Debian packages of the given lists (files in scripts/, default
# packages-run.txt and packages.txt) that are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 0 ]] && set -- packages-run.txt packages.txt
missing=()
for list in "$@"; do
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done < "$here/$list"
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
