#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses it as another project
# would: the installed lifebench, pkg-config and the CMake package give one
# version, every installed header compiles on its own, and examples/hello,
# built out of tree once by CMake (find_package) and once by pkg-config,
# runs and writes its picture; examples/plugin, a shared object linking the
# library, builds against it. Then the library is built once more as shared
# objects, installed, and hello built against those runs on them.
#
#   bash scripts/check-install.sh [BUILD_DIR]      (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name lifebench.pc 2>/dev/null || true)
if [ -z "$pc" ]; then
  echo "check-install: $build installed no lifebench.pc; configure it again" >&2
  exit 1
fi
pcdir=$(dirname "$pc")
export PKG_CONFIG_PATH=$pcdir

echo "== one version: the program, pkg-config and the CMake package"
version=$(pkg-config --modversion lifebench)
program=$("$prefix/bin/lifebench" --version)
package=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$(find "$prefix" -name lifebenchConfigVersion.cmake)")
if [ "$program" != "lifebench $version" ] || [ "$package" != "$version" ]; then
  echo "check-install: versions differ: '$program', pkg-config $version, package $package" >&2
  exit 1
fi
echo "$version"

# Warning-clean too, under the flags a user's project may well use. A
# header's _inl.h part is included by the header itself, at its end.
echo "== each installed header on its own"
cflags=$(pkg-config --cflags lifebench)
count=0
while IFS= read -r header; do
  # shellcheck disable=SC2086  # the flags are a list
  echo "#include <${header#"$prefix"/include/}>" |
    c++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror $cflags -x c++ - ||
    { echo "check-install: $header does not compile on its own" >&2; exit 1; }
  count=$((count + 1))
done < <(find "$prefix/include" -name '*.h' ! -name '*_inl.h' | sort)
echo "$count headers"

echo "== hello by CMake, find_package(lifebench)"
cmake -S examples/hello -B "$work/cmake-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
"$work/cmake-build/hello" "$work/cmake.png"

echo "== hello by pkg-config"
# shellcheck disable=SC2046  # the flags are a list
c++ -std=c++20 -O2 examples/hello/hello.cpp -o "$work/hello-pc" $(pkg-config --cflags --libs lifebench)
"$work/hello-pc" "$work/pkg-config.png"

cmp "$work/cmake.png" "$work/pkg-config.png"
echo "check-install: both builds ran and wrote the same picture"

echo "== a plug-in on the static libraries"
cmake -S examples/plugin -B "$work/plugin-static" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/plugin-static" >/dev/null

echo "== the shared libraries: hello and a plug-in on them"
shared=$work/shared-prefix
cmake -S . -B "$work/shared-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DLIFEBENCH_TESTS=OFF -DLIFEBENCH_BENCH=OFF >/dev/null
cmake --build "$work/shared-build" --target lifebench_installed >/dev/null
cmake --install "$work/shared-build" --prefix "$shared" >/dev/null
libdir=$(dirname "$(find "$shared" -name 'liblifebench_graphics.so' | head -1)")
version=$(pkg-config --modversion lifebench)
for lib in "$libdir"/liblifebench_*.so; do
  [ -L "$lib" ] && [ -f "$lib.$version" ] ||
    { echo "check-install: $lib is no link to a versioned $lib.$version" >&2; exit 1; }
done
[ -z "$(find "$shared" -name '*.a')" ] || { echo "check-install: static libraries installed" >&2; exit 1; }
[ "$("$shared/bin/lifebench" --version)" = "lifebench $version" ] ||
  { echo "check-install: the shared build's lifebench does not run" >&2; exit 1; }
cmake -S examples/hello -B "$work/hello-shared" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$shared" >/dev/null
cmake --build "$work/hello-shared" >/dev/null
# ldd's whole output first: grep -q stopping at the first match would leave
# ldd writing into a closed pipe, which pipefail takes for a failure.
deps=$(ldd "$work/hello-shared/hello")
grep -q "$libdir/liblifebench_graphics.so" <<<"$deps" ||
  { echo "check-install: hello does not run on the shared graphics library" >&2; exit 1; }
"$work/hello-shared/hello" "$work/shared.png"
cmp "$work/cmake.png" "$work/shared.png"
cmake -S examples/plugin -B "$work/plugin-shared" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$shared" >/dev/null
cmake --build "$work/plugin-shared" >/dev/null
echo "check-install: hello ran on the shared libraries; the plug-in built on both"
