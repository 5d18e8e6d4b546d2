#!/usr/bin/env bash
# Runs the installer of scripts/prepare.sh against a pretend package database, root and sudo.
set -uo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Tools the installer may use, all pretend but grep, env and dirname.
make_tools() {  # make_tools DIR WITH_SUDO
  mkdir -p "$1"
  local tool
  for tool in grep env dirname; do ln -sf "$(command -v "$tool")" "$1/$tool"; done
  cat >"$1/dpkg-query" <<'TOOL'
#!/bin/bash
for name in $MISSING; do [ "$name" = "${!#}" ] && exit 1; done
echo "install ok installed"
TOOL
  printf '#!/bin/bash\necho "$FAKE_UID"\n' >"$1/id"
  printf '#!/bin/bash\necho "apt-get $*" >>"$CALLS"\n' >"$1/apt-get"
  if [ "$2" = yes ]; then printf '#!/bin/bash\necho "sudo" >>"$CALLS"\nexec "$@"\n' >"$1/sudo"; fi
  chmod +x "$1"/*
}
make_tools "$work/with_sudo" yes
make_tools "$work/without_sudo" no

# check NAME MISSING UID TOOLS WANT_STATUS WANT_CALLS WANT_OUTPUT
check() {
  : >"$work/calls"
  local output status
  output=$(cd /tmp && env -i PATH="$work/$4" MISSING="$2" FAKE_UID="$3" CALLS="$work/calls" \
    "$BASH" -c 'set -eu; source "$0/scripts/prepare.sh"; install_missing_packages' "$repo" 2>&1)
  status=$?
  local calls
  calls=$(tr '\n' '|' <"$work/calls")
  if [ "$status" != "$5" ] || [ "$calls" != "$6" ] || [[ "$output" != *"$7"* ]]; then
    echo "FAILED $1: status $status (want $5), calls '$calls' (want '$6'), output:"
    echo "$output"
    failures=$((failures + 1))
  fi
}

check "all there" "" 0 with_sudo 0 "" ""
check "as root" "cmake xvfb" 0 with_sudo 0 \
  "apt-get update|apt-get install -y --no-install-recommends cmake xvfb|" "Missing packages: cmake xvfb"
check "through sudo" "libsdl2-dev" 1000 with_sudo 0 \
  "sudo|apt-get update|sudo|apt-get install -y --no-install-recommends libsdl2-dev|" "through sudo"
check "no sudo" "libsdl2-dev" 1000 without_sudo 1 "" "sudo is not here"

[ "$failures" = 0 ] && echo "The installer asks for what is missing, as root or through sudo."
exit "$failures"
