#!/usr/bin/env bash
# Builds Pellowin and plays it. Arguments go to the game: try --help.
set -euo pipefail
source "$(dirname "$0")/prepare.sh"

install_missing_packages
build release pellowin
game=$PWD/build/release/bin/pellowin
cd "$OLDPWD"
exec "$game" "$@"
