#!/usr/bin/env bash
# Builds everything and runs the tests: as released, then under the sanitizers. Name a preset to run only that one.
# Needs no display, GPU, sound device or network.
set -euo pipefail
source "$(dirname "$0")/prepare.sh"

install_missing_packages
for preset in ${*:-release sanitize}; do
  build "$preset"
  ctest --preset "$preset" --parallel "$(nproc)"
done
