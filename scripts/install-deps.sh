#!/bin/sh
# Installs the Debian packages of a list (packages.txt by default) that are not installed yet.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
list=${1:-$here/packages.txt}
missing=""
for pkg in $(grep -v '^#' "$list" | grep -v '^$'); do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $pkg" ;;
    esac
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
# shellcheck disable=SC2086
$sudo apt-get install -y --no-install-recommends $missing
