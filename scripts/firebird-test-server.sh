#!/usr/bin/env bash
# Starts or stops a private Firebird server for the tests, on a loopback port,
# with its own configuration, security database and lock folder. Start fails (exit 1)
# when the port is taken or the server does not log SYSDBA in.
#   firebird-test-server.sh start <folder> <port> <password>
#   firebird-test-server.sh stop  <folder>
set -euo pipefail

cmd=${1:?start|stop}
dir=${2:?folder}
fb_lib=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$fb_lib" ] || fb_lib=$(dirname "$(find /usr/lib -name firebird.msg -path '*firebird/3.0*' | head -1)")

case "$cmd" in
start)
  port=${3:?port}
  password=${4:?password}
  # Someone else listening there would answer in our place: refuse rather than report success.
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "Firebird test server: port $port is already in use" >&2
    exit 1
  fi
  rm -rf "$dir"
  mkdir -p "$dir/intl" "$dir/plugins" "$dir/lock" "$dir/data"
  cp "$fb_lib/firebird.msg" "$dir/"
  cp -L "$fb_lib/plugins.conf" "$dir/plugins.conf"
  # A symlinked libfbintl.so makes every character set "not installed".
  cp -L "$fb_lib/intl/libfbintl.so" "$dir/intl/"
  cp -L "$fb_lib/intl/fbintl.conf" "$dir/intl/"
  cp -L "$fb_lib"/plugins/*.so "$dir/plugins/"
  cat > "$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
UdfAccess = None
CONF
  export FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/lock"
  printf "CREATE DATABASE '%s';\n" "$dir/security3.fdb" | isql-fb -q -b
  printf "CREATE USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$password" \
    | isql-fb -q -b -user SYSDBA "$dir/security3.fdb"
  /usr/sbin/firebird > "$dir/server.log" 2>&1 &
  pid=$!
  echo "$pid" > "$dir/server.pid"
  # Started means: our process is alive and logs SYSDBA in through the port.
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null \
      && echo "SELECT 1 FROM RDB\$DATABASE;" | ISC_PASSWORD="$password" \
           isql-fb -q -b -user SYSDBA "127.0.0.1/$port:$dir/security3.fdb" > /dev/null 2>&1; then
      exit 0
    fi
    sleep 0.1
  done
  echo "Firebird test server did not start on port $port" >&2
  cat "$dir/server.log" >&2 || true
  kill -TERM "$pid" 2>/dev/null || true
  rm -f "$dir/server.pid"
  exit 1
  ;;
stop)
  if [ -f "$dir/server.pid" ]; then
    pid=$(cat "$dir/server.pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    # A killed process still holds its port until it is really gone.
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$dir/server.pid"
  fi
  ;;
esac
