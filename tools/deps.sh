# Debian packages the build and tests need; sourced by ./play and ./test.
BEACHBLEND_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev
  fonts-comfortaa
)

ensure_packages() {
  local missing=() p
  for p in "${BEACHBLEND_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "== installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  else
    echo "These Debian packages are missing. Install them, then run this again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}
