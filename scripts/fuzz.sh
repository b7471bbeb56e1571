#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each one for the given number of
# seconds (default 20) from its seed corpus. A crash, a hang or a sanitizer report fails the run.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
shift || true

source "$root/scripts/packages.sh"
ensure_packages clang libclang-rt-14-dev
# The program's own dependencies come from the usual set-up.
"$root/scripts/setup.sh" "$root/build/release" Release >/dev/null

build="$root/build/fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVOR_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=($( (cat "$root"/fuzz/CMakeLists.txt "$root"/fuzz/*.cmake 2>/dev/null || true) |
        sed -n 's/^ *lumivor_add_fuzzer(\([a-z_]*\).*/\1/p'))
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
    kind=${t#fuzz_}
    corpus="$build/corpus/$kind"
    # The inputs that crash or hang a target are kept in the build folder, never in the tree.
    artifacts="$build/artifacts/$kind"
    mkdir -p "$corpus" "$artifacts"
    seeds=("$root/fuzz/seeds/$kind")
    [ -d "$root/examples" ] && seeds+=("$root/examples")
    echo "== $t for ${seconds}s"
    "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" 2>&1 | tail -n 12
    test "${PIPESTATUS[0]}" -eq 0
done
