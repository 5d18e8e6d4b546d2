#!/usr/bin/env bash
# Builds everything and runs the tests: as released, then under the sanitizers. Name a preset to run only that one.
# Needs no display, GPU, sound device or network.
set -euo pipefail

presets=()
for argument in "$@"; do
  case $argument in
    -h | --help)
      echo "Usage: scripts/test.sh [release] [sanitize]"
      echo "Installs the packages that are missing (through sudo when not root), builds and runs all tests,"
      echo "for each preset named, or for both: release, then sanitize (address and undefined behaviour)."
      exit 0 ;;
    release | sanitize) presets+=("$argument") ;;
    *) echo "scripts/test.sh: unknown preset '$argument': name release or sanitize, or see --help" >&2; exit 2 ;;
  esac
done

source "$(dirname "$0")/prepare.sh"

install_missing_packages
[ ${#presets[@]} -gt 0 ] || presets=(release sanitize)
for preset in "${presets[@]}"; do
  build "$preset"
  ctest --preset "$preset" --parallel "$(nproc)"
done
