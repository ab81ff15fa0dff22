#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test against the real engines:
# Firebird embedded, a private Firebird server on a loopback port, and SQLite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

server_dir="$(mktemp -d /tmp/velora-fb-XXXXXX)"
port=""
for candidate in $(shuf -i 30500-39999 -n 50); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "no free loopback port for the Firebird test server" >&2; exit 1; }
password="t$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"

cleanup() { bash scripts/firebird-test-server.sh stop "$server_dir"; rm -rf "$server_dir"; }
trap cleanup EXIT
bash scripts/firebird-test-server.sh start "$server_dir" "$port" "$password"

export VELORA_TEST_FB_SERVER="127.0.0.1/$port"
export VELORA_TEST_FB_PASSWORD="$password"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
