#!/usr/bin/env bash
# Builds Pellowin and plays it. Arguments go to the game: try --help.
set -euo pipefail

game=$(cd "$(dirname "$0")/.." && pwd)/build/release/bin/pellowin
for argument in "$@"; do
  case $argument in
    -h | --help)
      echo "Usage: scripts/play.sh [OPTIONS]"
      echo "Installs the packages that are missing (through sudo when not root), builds the game and starts it"
      echo "with OPTIONS."
      echo
      if [ -x "$game" ]; then
        exec "$game" --help
      fi
      echo "Options: --size WxH, --fullscreen, --data-dir DIR, --settings FILE, --version;"
      echo "once it is built, scripts/play.sh --help shows what each does."
      exit 0 ;;
  esac
done

here=$PWD
source "$(dirname "$0")/prepare.sh"

install_missing_packages
build release pellowin
cd "$here"
exec "$game" "$@"
