#!/usr/bin/env bash
# Installs this build into a scratch prefix, then builds and runs a consumer against it twice:
# with find_package(GUX CONFIG) and with pkg-config.
#   consumer_test.sh BUILD_DIR SOURCE_DIR [TOOLCHAIN_FILE]
set -euo pipefail
build=$1 source=$2 toolchain=${3:-}
work=$build/consumer-test
rm -rf "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null

args=(-S "$source/test/e2e/consumer" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix")
run=()
if [ -n "$toolchain" ]; then
  args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_EXE_LINKER_FLAGS=-static)
  run=("$source/scripts/wine-run")
fi
cmake "${args[@]}" >/dev/null
cmake --build "$work/cmake" >/dev/null
exe=""
[ -n "$toolchain" ] && exe=.exe
"${run[@]}" "$work/cmake/consumer$exe"

export PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
if [ -n "$toolchain" ]; then
  cc=$(sed -n 's/^set(CMAKE_C_COMPILER \(.*\))$/\1/p' "$toolchain")
  "$cc" -o "$work/consumer-pc.exe" "$source/test/e2e/consumer/main.c" $(pkg-config --cflags --libs --static gux) -static
  "${run[@]}" "$work/consumer-pc.exe"
else
  cc -std=c99 -o "$work/consumer-pc" "$source/test/e2e/consumer/main.c" $(pkg-config --cflags --libs --static gux)
  LD_LIBRARY_PATH=$work/prefix/lib "$work/consumer-pc"
fi
