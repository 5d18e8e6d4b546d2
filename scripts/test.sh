#!/usr/bin/env bash
# Builds everything and runs the tests: as released, then under the sanitizers of addresses and undefined behaviour,
# then, for the tests that cross threads, under the thread sanitizer. Name a preset to run only that one.
# Needs no display, GPU, sound device or network.
set -euo pipefail

presets=()
for argument in "$@"; do
  case $argument in
    -h | --help)
      echo "Usage: scripts/test.sh [release] [sanitize] [threads]"
      echo "Installs the packages that are missing (through sudo when not root), builds and runs the tests,"
      echo "for each preset named, or for all three: release (every test), then sanitize (address and undefined"
      echo "behaviour; all but the slow ones), then threads (races; the tests that cross threads, named in"
      echo "CMakePresets.json)."
      exit 0 ;;
    release | sanitize | threads) presets+=("$argument") ;;
    *) echo "scripts/test.sh: unknown preset '$argument': name release, sanitize or threads, or see --help" >&2; exit 2 ;;
  esac
done

source "$(dirname "$0")/prepare.sh"

install_missing_packages
[ ${#presets[@]} -gt 0 ] || presets=(release sanitize threads)
for preset in "${presets[@]}"; do
  build "$preset"
  ctest --preset "$preset" --parallel "$(nproc)"
done
