#!/usr/bin/env bash
# The game in a phone's browser, by one command: installs what is missing, builds the libraries once from
# Debian's source packages (kept in build/web/deps, keyed by their Debian versions), builds the browser
# build into build/web/dist, builds the game server and starts it serving the site beside its API, then
# prints the addresses to open (on this machine and on a phone on the same network).
#
#   scripts/web.sh                 build and serve on port ORBITSLING_WEB_PORT (default 8780), all addresses
#   scripts/web.sh --build-only    build (and run the build's node tests), serve nothing: for CI
#   scripts/web.sh --cert F --key K   serve over HTTPS (phones allow installing and offline play only on
#                                     HTTPS or on localhost)
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
tls=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=true; shift ;;
    --cert|--key) tls+=("$1" "$2"); shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# What the browser build needs beyond the desktop's packages. Node comes with emscripten's dependencies
# where none is installed; a Node already on the machine is kept (Debian's would conflict with it).
packages=(emscripten brotli dpkg-dev libfmt-dev libfast-float-dev nlohmann-json3-dev fonts-dejavu-core
  fonts-droid-fallback python3 cmake ninja-build chromium)
if ! command -v node >/dev/null; then
  packages+=(nodejs)
fi
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# Debian's source packages: a deb-src entry mirroring the machine's own Debian sources.
if [ -z "$(apt-cache showsrc --only-source libsdl2 2>/dev/null | head -1)" ]; then
  echo "web.sh: adding Debian's source packages to apt's sources"
  python3 - <<'EOF' | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/orbitsling-deb-src.sources >/dev/null
import glob, re
stanzas = []
for path in glob.glob("/etc/apt/sources.list.d/*.sources"):
    for block in open(path).read().split("\n\n"):
        fields = dict(re.findall(r"^([A-Za-z-]+):\s*(.*)$", block, re.M))
        if fields.get("Types", "").split() and "deb" in fields["Types"].split() and "debian" in fields.get("URIs", ""):
            fields["Types"] = "deb-src"
            stanzas.append("\n".join(f"{k}: {v}" for k, v in fields.items()))
for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*.list"):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        m = re.match(r"^deb\s+(\[[^]]*\]\s+)?(\S*debian\S*)\s+(\S+)\s+(.+)$", line.strip())
        if m:
            stanzas.append(f"Types: deb-src\nURIs: {m.group(2)}\nSuites: {m.group(3)}\nComponents: {m.group(4)}")
print("\n\n".join(dict.fromkeys(stanzas)))
EOF
  "${sudo_cmd[@]}" apt-get update -qq
elif [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${ORBIT_JOBS:-6}"
deps="$(ORBIT_JOBS="$jobs" scripts/web-deps.sh | tail -1)"
cmake --preset web "-DORBIT_WEB_DEPS=$deps" >/dev/null
cmake --build --preset web -j "$jobs"

if $build_only; then
  ctest --preset web
  exit 0
fi

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target orbitsling-server -j "$jobs"

port="${ORBITSLING_WEB_PORT:-8780}"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Orbitsling/web-server"
mkdir -p "$data"
scheme=http
if [ ${#tls[@]} -gt 0 ]; then
  scheme=https
fi
echo
echo "Orbitsling for the browser is served at:"
echo "  $scheme://localhost:$port/        (this machine)"
for address in $(hostname -I 2>/dev/null); do
  case "$address" in
    *:*) ;;
    *) echo "  $scheme://$address:$port/   (a phone on the same network)" ;;
  esac
done
if [ "$scheme" = http ]; then
  echo "Over plain HTTP a phone plays, but installs and plays offline only over HTTPS: give --cert and --key."
fi
echo "Stop it with Ctrl+C."
exec build/release/server/orbitsling-server --host 0.0.0.0 --port "$port" --db "$data/server.sqlite3" \
  --web build/web/dist "${tls[@]}"
