#!/usr/bin/env bash
# Builds the Debian package (Release, prefix /usr, into ./build-package: the programs and the
# manual page only), checks what it holds, then unpacks it into a scratch root (no root rights
# needed) and runs the unpacked programs as an installed copy: their version, a project made from
# the sample device and compiled, an update with the updater and the firmware the package may ship
# in usr/lib/cfq4410 (stand-ins here; the device address is 127.0.0.1). The unpacked usr/ tree must
# stay as it was; the settings and the update job go to the per-user data folder, or to the folder
# named with --program-folder.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=$src/build-package

fail() { echo "test-package: $*" >&2; exit 1; }

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$src")}
    [ -d "$CCACHE_BASEDIR/.ccache" ] && export CCACHE_DIR=${CCACHE_DIR:-$CCACHE_BASEDIR/.ccache}
fi
# Debian's hardening flags, all of them (stack protector, fortified functions, read-only
# relocations bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Without a shipped updater or firmware image: the test puts stand-ins in the unpacked copy.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCFQ_BUILD_TESTS=OFF -DCFQ_BUILD_BENCH=OFF -DCFQ_PACKAGE_UPDATER= -DCFQ_PACKAGE_FIRMWARE= \
      "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
      "${launcher[@]}" >/dev/null
cmake --build "$build"
rm -f "$build"/cfq4410_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; fail "cpack -G DEB failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
deb=$(ls "$build"/cfq4410_"$version"_*.deb)
echo "Built $(basename "$deb")"

# What the package holds and says about itself.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/cfq4410 ./usr/bin/cfq4410-cli ./usr/lib/cfq4410/ ./usr/lib/cfq4410/MASTER/ \
         ./usr/share/applications/cfq4410.desktop ./usr/share/icons/hicolor/scalable/apps/cfq4410.svg \
         ./usr/share/man/man1/cfq4410-cli.1.gz ./usr/share/man/man1/cfq4410.1.gz \
         ./usr/share/doc/cfq4410/copyright ./usr/share/doc/cfq4410/changelog.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
info=$(dpkg-deb -I "$deb")
grep -qx " Package: cfq4410" <<<"$info" || fail "package name: $info"
grep -qx " Version: $version" <<<"$info" || fail "package version (want $version): $info"
for lib in libqt6widgets6 libpugixml1v5 libstdc++6; do
    grep -q "^ Depends:.*\b$lib\b" <<<"$info" || fail "the dependencies lack $lib: $info"
done

# Debian's own checks of a package: no error and no warning.
lint=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian on $(basename "$deb"): $lint"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg -x "$deb" "$root"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data
mkdir -p "$HOME"
cli=$root/usr/bin/cfq4410-cli

# The version, from the command-line tool and from the configurator without any display.
[ "$("$cli" --version)" = "cfq4410-cli $version (CFQ4410)" ] || fail "cfq4410-cli --version: $("$cli" --version)"
for platform in "-u QT_QPA_PLATFORM" "QT_QPA_PLATFORM=offscreen"; do
    # shellcheck disable=SC2086 # the platform setting is two words or one
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY $platform "$root/usr/bin/cfq4410" --version) ||
        fail "cfq4410 --version failed ($platform)"
    [ "$out" = "cfq4410 $version (CFQ4410)" ] || fail "cfq4410 --version ($platform): $out"
done

# The desktop entry is valid and starts the packaged program; the icon draws; the manual page reads.
desktop=$root/usr/share/applications/cfq4410.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exec_program" ] || fail "the desktop entry starts $exec_program, not in usr/bin"
rsvg-convert -w 48 -h 48 -o "$scratch/icon.png" "$root/usr/share/icons/hicolor/scalable/apps/cfq4410.svg" ||
    fail "the icon does not draw"
manual=$(MANWIDTH=100 MANPAGER=cat man -l "$root/usr/share/man/man1/cfq4410-cli.1.gz" 2>&1)
for part in "cfq4410-cli - configure the CFQ4410" "cfq4410-cli compile PROJECT_FOLDER" "$version"; do
    grep -qF -- "$part" <<<"$manual" || fail "the manual page lacks \"$part\": $manual"
done
manual=$(MANWIDTH=100 MANPAGER=cat man -l "$root/usr/share/man/man1/cfq4410.1.gz" 2>&1)
for part in "cfq4410 - configure the CFQ4410" "--program-folder" "$version"; do
    grep -qF -- "$part" <<<"$manual" || fail "the configurator's manual page lacks \"$part\": $manual"
done

# A package may ship the updater and the firmware image in usr/lib/cfq4410: stand-ins for them.
files=$root/usr/lib/cfq4410
printf 'firmware' >"$files/MASTER/SimQ4410.sim"
cat >"$files/Ethernet_Update" <<EOF
#!/bin/sh
pwd >>"$scratch/updater_ran.txt"
EOF
chmod +x "$files/Ethernet_Update"
listing() { (cd "$root" && find usr -printf '%p %y %s %m %T@\n' | sort); }
before=$(listing)

# A project of the sample device in the per-user projects folder, compiled and sent to 127.0.0.1.
data=$XDG_DATA_HOME/cfq4410
project=$data/PROJECTS/Line1
mkdir -p "$project"
sample=$(ls "$src"/src/core/network/sample/GSDML-*.xml)
"$cli" network "$project" --add "$sample" --dap DAP_KIO_M8 --station kio-1 --ip 127.0.0.11 >/dev/null
"$cli" compile "$project" >/dev/null 2>&1 || fail "the compile of the sample project failed"
for bank in bank1.bin bank2.bin; do [ -s "$project/bin/$bank" ] || fail "no $bank in $project/bin"; done
status=0
"$cli" update "$project" --ip 127.0.0.1 >"$scratch/out.txt" 2>&1 || status=$?
if [ "$status" -eq 6 ]; then
    echo "test-package: no echo method for this user; the updater run is not checked"
else
    [ "$status" -eq 0 ] || fail "update exited with $status: $(cat "$scratch/out.txt")"
    grep -qxF "$data" "$scratch/updater_ran.txt" || fail "the updater did not run in $data"
    grep -qF "$files/MASTER/SimQ4410.sim" "$data/Ethernet_Update.xml" ||
        fail "the update job does not name the shipped firmware: $(cat "$data/Ethernet_Update.xml")"
fi
for folder in MASTER PROJECTS PROFINET_Catalog; do
    [ -d "$data/$folder" ] || fail "the per-user folder $data was not set up: no $folder"
done

# --program-folder still wins.
named=$scratch/named
status=0
"$cli" --program-folder "$named" update "$project" --ip 127.0.0.1 --option configuration \
    >"$scratch/out.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 6 ] || fail "update with $named exited with $status"
[ -d "$named/PROJECTS" ] || fail "the named folder $named was not set up"
[ "$status" -eq 6 ] || [ -f "$named/Ethernet_Update.xml" ] || fail "no update job in $named"

# Nothing was written into the installed tree.
after=$(listing)
[ "$before" = "$after" ] || fail "the programs wrote into usr/: $(diff <(echo "$before") <(echo "$after"))"
echo "Package checked: contents, dependencies, --version, desktop entry, icon, manual page, installed run"
