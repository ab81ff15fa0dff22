#!/usr/bin/env bash
# Installs what is missing, builds, lays out the app folder and starts the program
# on the embedded database engine (no server needed).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build/app
exec ./Velora_Salao_de_Beleza
