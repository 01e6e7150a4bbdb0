#!/usr/bin/env bash
# Makes the screenshots in docs/screenshots/ again: VOLTARI's main window with a design and every
# tool bar, and its output preview, drawn offscreen. Run it again whenever the windows change.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
if [ ! -f build/test/build.ninja ]; then
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOLTARI_SANITIZE=ON
fi
cmake --build build/test -j "${JOBS:-4}" --target voltari_screenshots
mkdir -p docs/screenshots
VOLTARI_SCREENSHOTS="$PWD/docs/screenshots" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  build/test/bin/voltari_screenshots
ls -l docs/screenshots
