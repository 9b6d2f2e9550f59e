#!/usr/bin/env bash
# Cross-builds the core, cfq4410-cli and the core and command-line tests for 64-bit Windows with
# Debian's MinGW-w64 toolchain (posix thread model) and runs the tests under wine, all in
# ./build-windows. pugixml is built from Debian's source package (fetched through an apt
# configuration of its own, beside the system's, with a deb-src entry for the archive this machine
# installs from) and GoogleTest from the sources Debian installs under /usr/src/googletest. The
# window is not part of this build: Debian packages no Qt for Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
deps=$out/deps
started=$SECONDS

./scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine64 dpkg-dev googletest
mkdir -p "$out"
toolchain=$root/cmake/mingw-w64-x86_64.cmake
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# ---- pugixml from Debian's source package ---------------------------------
if [[ ! -f $deps/include/pugixml.hpp ]]; then
    apt_dir=$out/apt
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$apt_dir/src"
    # The archive of the machine's own Debian release, as a source archive.
    . /etc/os-release
    archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 2>/dev/null |
        awk -v suite="$VERSION_CODENAME" '$2 == suite { print $1; exit }')
    [[ -n $archive ]] || archive=http://deb.debian.org/debian/
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $VERSION_CODENAME main" \
        >"$apt_dir/sources.list"
    apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
                 -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
                 -o "APT::Sandbox::User=root")
    apt-get "${apt_options[@]}" -qq update
    version=$(dpkg-query -W -f='${source:Version}' libpugixml-dev 2>/dev/null || true)
    (cd "$apt_dir/src" && apt-get "${apt_options[@]}" -qq source --download-only "pugixml${version:+=$version}")
    (cd "$apt_dir/src" && dpkg-source --no-check -x ./*.dsc pugixml >/dev/null)
    cmake -S "$apt_dir/src/pugixml" -B "$out/pugixml" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF \
          -DCMAKE_INSTALL_PREFIX="$deps" "${launcher[@]}" >/dev/null
    cmake --build "$out/pugixml"
    cmake --install "$out/pugixml" >/dev/null
fi

# ---- GoogleTest from /usr/src/googletest ----------------------------------
if [[ ! -f $deps/include/gtest/gtest.h ]]; then
    cmake -S /usr/src/googletest -B "$out/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" "${launcher[@]}" >/dev/null
    cmake --build "$out/googletest"
    cmake --install "$out/googletest" >/dev/null
fi

# ---- the core, the command line and their tests ---------------------------
# GCC 12 warns of overlapping copies inside std::string's operator+ where
# there are none (a false positive of that version, seen only with this
# toolchain's inlining); every other warning stays an error.
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v /usr/lib/wine/wine64 wine64 wine | head -n 1)
wineserver=$(command -v /usr/lib/wine/wineserver64 wineserver | head -n 1)
# The wine prefix is made before the build, whose test listing runs each test
# program once, so that no listing waits for it.
"$wine" wineboot --init
"$wineserver" -w
cmake -S . -B "$out/cfq" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCFQ_WINDOWS_DEPS="$deps" \
      -DCMAKE_BUILD_TYPE=Release -DCFQ_BUILD_GUI=OFF -DCFQ_BUILD_BENCH=OFF -DCFQ_WERROR=ON \
      -DCMAKE_CXX_FLAGS=-Wno-restrict "${launcher[@]}" >/dev/null
built=$SECONDS
cmake --build "$out/cfq"
echo "Windows build: $((SECONDS - built)) s"

# ---- the tests under wine ---------------------------------------------------
tested=$SECONDS
status=0
# wine now and then fails to start a process on a loaded machine (std::system
# gives -1, or a start hangs until wineserver moves on): a test that failed is
# run once more, alone, and only a second failure counts. The same tests run
# natively on Linux without this.
if ! (cd "$out/cfq" && ctest --output-on-failure -j "$(nproc)" --timeout 300); then
    echo "Running the failed tests once more under wine"
    (cd "$out/cfq" && ctest --rerun-failed --output-on-failure --timeout 300) || status=$?
fi
echo "Windows tests under wine: $((SECONDS - tested)) s; all of it: $((SECONDS - started)) s"
"$wineserver" -k 2>/dev/null || true
exit $status
