#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, skipping those already present.
# Installing needs root: run as root it installs directly; a user with sudo rights is asked for their
# password on the terminal; anyone else is told in one line what to run as root.
set -euo pipefail

script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libbullet-dev nlohmann-json3-dev
  libcurl4-openssl-dev libepoxy-dev libcpp-httplib-dev libsqlite3-dev libstb-dev
  fonts-dejavu-core fonts-droid-fallback xvfb xauth xdotool libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 clang-format clang-tidy clang libclang-rt-14-dev
  postgresql libpq-dev openssl wrk
  libfmt-dev libfast-float-dev
)
# A part of the build that needs more adds its own list here: packages+=("${its_packages[@]}").
# The game server's HTTP front (Beast and Asio, header-only; TLS through OpenSSL) and its TLS check.
server_front_packages=(libboost-dev libssl-dev testssl.sh)
packages+=("${server_front_packages[@]}")
# The game server checks players' names with ICU (normalisation, character classes, look-alike skeletons).
name_packages=(libicu-dev)
packages+=("${name_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All build packages are installed."
  exit 0
fi

what="${#missing[@]} missing package"
[ ${#missing[@]} -eq 1 ] || what+="s"
needs_root() {
  echo "Installing $what needs root: run 'su -c $script' once (as root), then this command again." >&2
  exit 1
}

# sudo drops the caller's environment, so the setting that keeps debconf from asking questions is given
# to apt-get through env, on sudo's side.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || needs_root
  if ! sudo -n true 2>/dev/null; then
    # A password is needed: sudo can only ask for it on a terminal.
    { : </dev/tty; } 2>/dev/null || needs_root
    echo "sudo asks for your password to install $what."
    sudo -v </dev/tty || needs_root
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
