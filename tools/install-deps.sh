#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the programs need, when missing.
# Idempotent: a machine that already has them is left alone.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libxml2-utils libx11-dev
  libpng-dev libjpeg-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  python3 python3-numpy python3-scipy python3-fonttools
  python3-ezdxf
  cups cups-client cups-daemon libcups2-dev
  poppler-utils
  imagemagick pngcheck python3-pil potrace libtiff-tools libtiff-dev netpbm libjpeg-turbo-progs
  locales
  acl sqlite3 libsqlite3-dev
  libpolyclipping-dev libgeos-dev
  sane-utils libsane-dev
  desktop-file-utils shared-mime-info libglib2.0-bin appstream
  dpkg-dev lintian xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "Cannot install packages (not root, and no sudo without a password)." >&2
  echo "Install them yourself: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
