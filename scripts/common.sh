# Shared by scripts/run and scripts/test: Debian packages and the CMake build.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# librsvg2-bin: rsvg-convert renders the program's icon at the sizes of the icon theme.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libpcre2-dev
                libuchardet-dev libgtest-dev libgl-dev librsvg2-bin)
# The fuzz targets: clang and its libFuzzer runtime (libclang_rt.fuzzer).
FUZZ_PACKAGES=(clang libclang-rt-dev)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages that are not installed yet (apt-get, with sudo when not root).
ensure_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "正在安装 / installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# A font with Chinese glyphs, unless one is there already.
ensure_cjk_font() {
  if ! command -v fc-list >/dev/null || [ -z "$(fc-list :lang=zh 2>/dev/null)" ]; then
    ensure_packages fontconfig fonts-wqy-microhei
  fi
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$ROOT/$dir"
}
