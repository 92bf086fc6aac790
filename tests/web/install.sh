#!/usr/bin/env bash
# Installs the browser tests' node packages (puppeteer-core, pinned by
# package-lock.json) into tests/web/node_modules, when missing or when the
# lockfile has changed since. The browser itself is Debian's chromium.
set -euo pipefail
cd "$(dirname "$0")"
stamp=node_modules/.installed-lock.json
if cmp -s package-lock.json "$stamp" 2>/dev/null; then
  exit 0
fi
# Puppeteer's own browser download is not wanted: the tests run Debian's.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
