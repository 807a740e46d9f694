# Debian packages the build and tests need; sourced by ./play and ./test.
BEACHBLEND_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev
  fonts-comfortaa
)
# The browser build (./play --web, ./test).
BEACHBLEND_WEB_PACKAGES=(emscripten node-acorn nodejs)
# The formatting check (./test).
BEACHBLEND_CHECK_PACKAGES=(clang-format)
# The soak run (tools/soak.sh): the store's integrity check.
BEACHBLEND_SOAK_PACKAGES=(sqlite3)
# The browser test and the desktop window check (./test).
BEACHBLEND_BROWSER_TEST_PACKAGES=(chromium xvfb xauth)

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

# npm ships inside some nodejs builds and as its own Debian package elsewhere.
ensure_npm() {
  command -v npm >/dev/null 2>&1 || ensure_packages npm
}

# playwright-core for the browser test, exactly as tests/web/package-lock.json pins it. Installed
# again only when the lock file changed; it never downloads a browser.
ensure_web_test_modules() {
  ensure_npm
  local dir=tests/web stamp=tests/web/node_modules/.beachblend-lock
  if [ -f "$stamp" ] && cmp -s "$dir/package-lock.json" "$stamp"; then return 0; fi
  echo "== installing the browser test's node modules"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
  cp "$dir/package-lock.json" "$stamp"
}
