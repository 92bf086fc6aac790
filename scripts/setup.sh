#!/usr/bin/env bash
# Installs on Debian 12, when missing, what building and running the program
# need, and without "program" also what the checks need:
#
#   scripts/setup.sh program   for ./run.sh: the program alone
#   scripts/setup.sh           for ./test.sh: the program and every check
#
# The program's build tree is configured with its tests, so the test and
# benchmark libraries' headers (a few megabytes) are among the program's.
# The checks: clang 14 with its runtime libraries builds the fuzz targets
# (libFuzzer); emscripten (with node-acorn for its optimizer) builds the web
# edition, python3-fonttools and python3-brotli make its font, and its tests
# run Debian's chromium through puppeteer-core (tests/web/install.sh, from
# npm); the rest serve the tests under Xvfb, of files and of the desktop
# entry.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl1-mesa-dev
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3
  fonts-liberation2 qt6-translations-l10n
)
checks=true
[[ ${1:-} == program ]] && checks=false
if $checks; then
  packages+=(
    locales
    xvfb xdotool imagemagick x11-utils poppler-utils
    desktop-file-utils appstream dpkg-dev shared-mime-info zbar-tools
    clang-14 libclang-rt-14-dev
    emscripten node-acorn nodejs chromium python3-fonttools python3-brotli
  )
  # Debian's npm, unless a node of another origin brings its own.
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

$checks || exit 0

# A Russian locale, so the tests can check that the user's decimal comma
# does not change how numbers are read.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  $sudo locale-gen >/dev/null
fi

# The browser tests' node packages.
"$(dirname "$0")/../tests/web/install.sh"
