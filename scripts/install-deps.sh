#!/usr/bin/env bash
# Installs every package the configurator needs to build, run and test on Debian 12 (clang and its
# runtime libraries for the fuzz targets: libFuzzer comes with libclang-rt-14-dev, which clang only
# recommends; help2man, dpkg-dev, desktop-file-utils, librsvg2-bin, man-db and lintian for the
# Debian package and its test). Packages named as arguments are installed as well.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl1-mesa-dev
      libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
      iputils-ping xvfb xauth clang-format clang-tidy git
      clang libclang-rt-14-dev
      tshark python3 ccache
      help2man dpkg-dev desktop-file-utils librsvg2-bin man-db lintian
      "$@")
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
