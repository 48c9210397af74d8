# Shared by ./scripts/run and ./scripts/test: logging, package installation and CMake builds.
# shellcheck shell=bash
# Sourced, not run; sets ROOT (the checkout) and JOBS (parallel build jobs, RAVO_JOBS or nproc).

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${RAVO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export DEBIAN_FRONTEND=noninteractive

log() { printf '\n==> %s\n' "$*"; }
die() {
  printf 'error: %s\n' "$*" >&2
  exit 1
}

# The packages of scripts/packages.txt that dpkg does not report as installed.
missing_packages() {
  local package
  while read -r package; do
    [[ -z "$package" ]] && continue
    if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]]; then
      printf '%s\n' "$package"
    fi
  done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$ROOT/scripts/packages.txt")
}

# Installs the missing packages; does nothing (no apt-get at all) when every one is present.
install_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  if ((${#missing[@]} == 0)); then
    echo "All packages of scripts/packages.txt are installed."
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local as_root=()
  if ((EUID != 0)); then
    command -v sudo >/dev/null || die "not root and no sudo: install ${missing[*]} by hand"
    # Without a terminal a password prompt could only hang, so sudo must not ask.
    as_root=(sudo DEBIAN_FRONTEND=noninteractive)
    [[ -t 0 ]] || as_root=(sudo -n DEBIAN_FRONTEND=noninteractive)
  fi
  "${as_root[@]}" apt-get update &&
    "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# configure DIR CMAKE_ARGS...: configures ROOT into ROOT/DIR with Ninja.
configure() {
  local dir="$ROOT/$1"
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
}

# build DIR [TARGETS...]: builds the given targets of ROOT/DIR, or all of them.
build() {
  local dir="$ROOT/$1"
  shift
  local targets=()
  (($# > 0)) && targets=(--target "$@")
  cmake --build "$dir" -j "$JOBS" "${targets[@]}"
}

# configure_and_build DIR CMAKE_ARGS...: configures ROOT/DIR and builds everything in it.
configure_and_build() {
  configure "$@" && build "$1"
}
