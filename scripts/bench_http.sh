#!/usr/bin/env bash
# Measures the data-interface server's HTTP answers with wrk on loopback, side by side with nginx
# serving a file with the same body, and prints both request rates with wrk's socket errors (a
# connection reset or closed before the whole answer counts there). Every connection carries
# "Connection: close" on both. Needs the Debian packages wrk and nginx (not part of the build's
# dependencies). Starts and stops everything it uses; nothing is left running.
#
#   scripts/bench_http.sh            # builds build/bench-http (Release) and measures
#   DURATION=10 CONNECTIONS=8 THREADS=2 scripts/bench_http.sh
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BENCH_HTTP_BUILD:-$ROOT/build/bench-http}"
DURATION="${DURATION:-5}"
# Below the server's limit of 16 open connections, so that wrk measures answers, not refusals.
CONNECTIONS="${CONNECTIONS:-8}"
THREADS="${THREADS:-2}"
PATH_TO_GET="/wrg/judges"

for tool in wrk nginx cmake python3; do
    if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
        echo "bench_http.sh: $tool is missing (apt-get install -y wrk nginx)" >&2
        exit 1
    fi
done
NGINX="$(command -v nginx || echo /usr/sbin/nginx)"

# The harness without sanitizers: the figures are those of a release build.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}" CCACHE_NOHASHDIR=1
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCORVANE_TESTS=ON -DSCORVANE_SANITIZE=OFF \
    >/dev/null
cmake --build "$BUILD" --target data_server_harness -j4 >/dev/null
HARNESS="$BUILD/link/dataserver/data_server_harness"

WORK="$(mktemp -d)"
HARNESS_PID=""
NGINX_PID=""
stop_all() {
    if [ -n "$HARNESS_PID" ] && kill -0 "$HARNESS_PID" 2>/dev/null; then
        kill -TERM "$HARNESS_PID" 2>/dev/null || true
        wait "$HARNESS_PID" 2>/dev/null || true
    fi
    if [ -n "$NGINX_PID" ] && kill -0 "$NGINX_PID" 2>/dev/null; then
        kill -QUIT "$NGINX_PID" 2>/dev/null || true
        wait "$NGINX_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap stop_all EXIT INT TERM

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

wait_for_http() {
    local url="$1" i
    for i in $(seq 100); do
        if python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=1).read()' \
            "$url" 2>/dev/null; then
            return 0
        fi
        sleep 0.05
    done
    echo "bench_http.sh: nothing answers at $url" >&2
    return 1
}

# One wrk run against url; prints "<requests per second> <socket errors> <detail>", the detail being
# wrk's count of each kind of socket error and of answers other than 2xx or 3xx.
measure() {
    local url="$1" out
    out="$(wrk -t "$THREADS" -c "$CONNECTIONS" -d "${DURATION}s" -H "Connection: close" "$url")"
    awk '
        /^Requests\/sec:/ { rate = $2 }
        /Socket errors:/ { gsub(",", ""); connect = $4; read = $6; write = $8; timeout = $10 }
        /Non-2xx or 3xx responses:/ { non2xx = $5 }
        END {
            errors = connect + read + write + timeout
            printf "%d %d (connect %d, read %d, write %d, timeout %d; non-2xx answers %d)\n",
                rate, errors, connect, read, write, timeout, non2xx
        }' <<<"$out"
}

# The data-interface server over a sample championship.
mkdir -p "$WORK/champ"
"$HARNESS" --folder "$WORK/champ" --competition DATA001B.ROL --write-sample --tcp-port 0 --http-port 0 \
    >"$WORK/harness.out" 2>"$WORK/harness.err" &
HARNESS_PID=$!
for i in $(seq 200); do
    grep -q '^tcp ' "$WORK/harness.out" && break
    kill -0 "$HARNESS_PID" 2>/dev/null || { cat "$WORK/harness.err" >&2; exit 1; }
    sleep 0.05
done
HARNESS_PORT="$(awk '/^tcp / { print $4 }' "$WORK/harness.out")"
[ -n "$HARNESS_PORT" ] || { echo "bench_http.sh: the harness did not start" >&2; exit 1; }
wait_for_http "http://127.0.0.1:$HARNESS_PORT$PATH_TO_GET"

# nginx on a free loopback port with a configuration of its own, serving the same body as a file.
BODY="$(curl -s "http://127.0.0.1:$HARNESS_PORT$PATH_TO_GET" 2>/dev/null ||
    python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())' \
        "http://127.0.0.1:$HARNESS_PORT$PATH_TO_GET")"
mkdir -p "$WORK/www/wrg" "$WORK/nginx"
printf '%s' "$BODY" >"$WORK/www/wrg/judges"
chmod -R a+rX "$WORK"
NGINX_PORT="$(free_port)"
cat >"$WORK/nginx/nginx.conf" <<CONF
daemon off;
worker_processes auto;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/error.log warn;
events { worker_connections 1024; }
http {
    access_log off;
    keepalive_timeout 0;
    client_body_temp_path $WORK/nginx/body;
    proxy_temp_path $WORK/nginx/proxy;
    fastcgi_temp_path $WORK/nginx/fastcgi;
    uwsgi_temp_path $WORK/nginx/uwsgi;
    scgi_temp_path $WORK/nginx/scgi;
    types { }
    default_type "text/json; charset=utf-8";
    server {
        listen 127.0.0.1:$NGINX_PORT;
        root $WORK/www;
    }
}
CONF
"$NGINX" -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -e "$WORK/nginx/error.log" &
NGINX_PID=$!
wait_for_http "http://127.0.0.1:$NGINX_PORT$PATH_TO_GET"

read -r SERVER_RATE SERVER_ERRORS SERVER_DETAIL <<<"$(measure "http://127.0.0.1:$HARNESS_PORT$PATH_TO_GET")"
read -r NGINX_RATE NGINX_ERRORS NGINX_DETAIL <<<"$(measure "http://127.0.0.1:$NGINX_PORT$PATH_TO_GET")"
echo "HTTP $PATH_TO_GET, wrk -t$THREADS -c$CONNECTIONS -d${DURATION}s, Connection: close"
echo "  data-interface server: $SERVER_RATE requests/s, $SERVER_ERRORS socket errors $SERVER_DETAIL"
echo "  nginx:                 $NGINX_RATE requests/s, $NGINX_ERRORS socket errors $NGINX_DETAIL"
awk -v s="$SERVER_RATE" -v n="$NGINX_RATE" 'BEGIN { if (n > 0) printf "  ratio:                 %.2f of nginx\n", s / n }'
echo "  load average:          $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
