#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages that are missing,
# configures into build/ and builds with every core (through ccache when present): the targets
# named as arguments (run.sh: the program), or with none every target but the benchmarks.
set -euo pipefail

# fonts-liberation2: Liberation Mono, which fontconfig gives for the "Courier New" the editors'
# log viewer asks for.
packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-tools-dev
          librtmidi-dev libminizip-dev zlib1g-dev libbenchmark-dev ccache lld
          fonts-ipafont-gothic fonts-liberation2)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The benchmarks, which no test runs, are declared but built only when asked for
# (docs/benchmarks.md). CI keeps line tables only (enough for a backtrace, a quarter less to
# compile and link) and leaves the benchmarks out altogether.
flags=(-DTONALIS_BENCHMARKS=ON)
[ -n "${CI:-}" ] && flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DTONALIS_BENCHMARKS=OFF)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" "${flags[@]}"
targets=()
(($#)) && targets=(--target "$@")
cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"
