#!/usr/bin/env bash
# Builds Bullet's collision library (BulletCollision + LinearMath) for the
# browser, from the source of Debian's `bullet` package, with emcmake.
#
#   web/build_bullet.sh OUT_DIR
#
# The source is fetched with `apt-get source` through an apt configuration of
# our own under OUT_DIR/apt (a sources list with one deb-src line for the
# archive the machine already uses, its own lists and caches), so the
# machine's apt sources and state stay untouched. apt checks the downloaded
# files against the archive's signed index.
#
# The result is cached: OUT_DIR/stamp names the source version and the build
# flags; a second run with the same stamp does nothing. OUT_DIR/include and
# OUT_DIR/lib hold what the game links.
# Set DEFLECT_DEBIAN_MIRROR (an archive URI) to fetch from another archive.
set -euo pipefail

out=${1:?usage: web/build_bullet.sh OUT_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
say() { printf 'build_bullet: %s\n' "$*" >&2; }

# The flags the game is built with on the web; a change rebuilds Bullet.
# Its files compile in unity batches (the same code, parsed in a third of the
# time).
flags="-O2 -fwasm-exceptions"
want="bullet $(dpkg-query -W -f='${Version}' libbullet-dev 2>/dev/null || echo any) flags=$flags unity"
if [ -f "$out/stamp" ] && [ "$(cat "$out/stamp")" = "$want" ] \
   && [ -f "$out/lib/libBulletCollision.a" ] && [ -f "$out/lib/libLinearMath.a" ]; then
  exit 0
fi
rm -f "$out/stamp"

# The machine's main Debian archive and release, as apt sees them.
mirror=${DEFLECT_DEBIAN_MIRROR:-}
suite=
if [ -z "$mirror" ]; then
  read -r mirror suite < <(apt-cache policy | awk '
    $1 ~ /^[0-9]+$/ && $3 ~ /\/main$/ && $NF == "Packages" { uri = $2; split($3, s, "/"); suite = s[1]; next }
    uri != "" && /release / && /o=Debian,/ && !/l=Debian-Security/ && suite !~ /-/ { print uri, suite; exit }
    { uri = "" }') || true
fi
suite=${suite:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
if [ -z "$mirror" ]; then
  say "found no Debian archive in apt's sources; set DEFLECT_DEBIAN_MIRROR to an archive URI"
  exit 1
fi

apt_dir="$out/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/etc/apt.conf.d" \
         "$apt_dir/etc/preferences.d" "$apt_dir/etc/sources.list.d"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $mirror $suite main" > "$apt_dir/etc/sources.list"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/etc/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/etc/sources.list.d"
  -o "Dir::Etc::Parts=$apt_dir/etc/apt.conf.d"
  -o "Dir::Etc::PreferencesParts=$apt_dir/etc/preferences.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "Debug::NoLocking=1"
)
say "fetching the bullet source from $mirror $suite"
apt-get "${apt_opts[@]}" -q update >&2
src_root="$out/src"
rm -rf "$src_root"
mkdir -p "$src_root"
(cd "$src_root" && apt-get "${apt_opts[@]}" -q source bullet >&2)
src=$(find "$src_root" -mindepth 1 -maxdepth 1 -type d -name 'bullet-*' | head -n1)
[ -n "$src" ] || { say "apt-get source left no bullet-* folder in $src_root"; exit 1; }

say "building $(basename "$src") with emcmake"
build="$out/build"
rm -rf "$build"
emcmake cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF >&2
cmake --build "$build" --target BulletCollision LinearMath -j "${DEFLECT_JOBS:-$(nproc)}" >&2

rm -rf "$out/include" "$out/lib"
mkdir -p "$out/include" "$out/lib"
(cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$out/include/" \;)
find "$build" -name 'libBulletCollision.a' -exec cp {} "$out/lib/" \;
find "$build" -name 'libLinearMath.a' -exec cp {} "$out/lib/" \;
echo "$want" > "$out/stamp"
say "done: $out/lib"
