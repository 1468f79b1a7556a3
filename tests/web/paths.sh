# Sourced by the browser tests' and the web benchmarks' scripts: where the web build, the game server and
# the desktop game are, unless ORBITSLING_WEB_DIR, ORBITSLING_SERVER and ORBITSLING_DESKTOP say.
# The release build is preferred when both are there.
web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

first_built() {
    for candidate in "$@"; do
        if [[ -x "$web_root/$candidate" ]]; then
            echo "$web_root/$candidate"
            return
        fi
    done
}

export ORBITSLING_WEB_DIR="${ORBITSLING_WEB_DIR:-$web_root/build/web/dist}"
export ORBITSLING_SERVER="${ORBITSLING_SERVER:-$(first_built build/release/server/orbitsling-server build/debug/server/orbitsling-server)}"
export ORBITSLING_DESKTOP="${ORBITSLING_DESKTOP:-$(first_built build/release/src/app/orbitsling build/debug/src/app/orbitsling)}"
# The tests run from their own folder: paths given relative to where the script was started are made whole.
for variable in ORBITSLING_WEB_DIR ORBITSLING_SERVER ORBITSLING_DESKTOP; do
    if [[ -n "${!variable}" ]]; then
        export "$variable=$(realpath -m "${!variable}")"
    fi
done

# Installs the npm packages of the lockfile when they are missing or older than it.
ensure_node_packages() {
    local folder="$web_root/tests/web"
    if [[ ! -f "$folder/node_modules/.package-lock.json" ||
          "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]]; then
        (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
    fi
}

require_web_build() {
    if [[ ! -f "$ORBITSLING_WEB_DIR/index.html" ]]; then
        echo "$1: no web build in $ORBITSLING_WEB_DIR (scripts/web.sh builds it)" >&2
        exit 1
    fi
    if [[ -z "$ORBITSLING_SERVER" ]]; then
        echo "$1: no orbitsling-server built (cmake --build --preset release)" >&2
        exit 1
    fi
}
