# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs,
# only those that are missing, quietly.
RIZAZIVE_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev sqlite3 libsqlite3-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libxkbcommon-dev libvulkan-dev
  libgl-dev libglx-mesa0 libgl1-mesa-dri
  xvfb xauth xdotool fonts-dejavu-core imagemagick
  qt6-multimedia-dev qt6-websockets-dev libqrencode-dev pkgconf
  chromium-headless-shell desktop-file-utils dpkg-dev file ccache
)

ensure_packages() {
  local missing=()
  local p
  for p in "${RIZAZIVE_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}
