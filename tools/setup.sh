#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are not
# installed yet; with --web also the npm packages of web/ (the browser tests and
# measurements) when they are missing or out of date. The game and the native tests need
# no npm package, so building and playing never ask the npm registry.
# Safe to run again; does nothing when everything is present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list="$here/debian-packages.txt"

web_packages=0
for arg in "$@"; do
  case "$arg" in
    --web) web_packages=1 ;;
    *) echo "setup: unknown option $arg (the one option is --web)" >&2; exit 2 ;;
  esac
done

missing=()
while read -r pkg; do
  pkg=${pkg%%#*}
  pkg=$(echo "$pkg" | xargs)
  [ -n "$pkg" ] || continue
  # A Node.js that brings its own npm (NodeSource's) conflicts with Debian's npm package.
  if [ "$pkg" = npm ] && command -v npm >/dev/null 2>&1; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$list"

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages of the browser tests, from web/package-lock.json: installed when node_modules
# is missing or older than the lock file (npm ci rewrites node_modules/.package-lock.json).
web="$here/../web"
if [ "$web_packages" = 1 ] && [ -f "$web/package-lock.json" ]; then
  if [ ! -f "$web/node_modules/.package-lock.json" ] ||
     [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    echo "setup: installing the npm packages of web/"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
