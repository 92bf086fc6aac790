#!/usr/bin/env bash
# Builds the web edition (the `web` preset, Debian's emscripten) and
# assembles its folder, build-web/site/: open build-web/site/index.html in a
# browser, or put the folder on a web server or a USB stick.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "web edition: $(pwd)/build-web/site/index.html"
