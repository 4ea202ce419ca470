#!/usr/bin/env bash
# The browser build's tests (scripts/web.sh --test runs this): the engine, rules and scene tests
# under Node, then the page in Debian's Chromium, driven by playwright-core from npm.
set -euo pipefail
cd "$(dirname "$0")"
web=${1:-../../build-web}
export NODE_PATH=/usr/share/nodejs
ctest --test-dir "$web/orchard" --output-on-failure
# npm and Node trust the system's certificates too (where a machine reaches the registry through
# a proxy of its own, that is where its authority is).
[[ -z ${NODE_EXTRA_CA_CERTS:-} && -f /etc/ssl/certs/ca-certificates.crt ]] && export NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt
[[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund
ORCHARD_WEB_SITE="$web/site" node --test browser.test.mjs
