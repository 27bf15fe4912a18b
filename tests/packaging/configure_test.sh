#!/usr/bin/env bash
# Configuring without GoogleTest and Google Benchmark (hidden from find_package here): with
# BUILD_TESTING=OFF the game configures and then builds no test or benchmark; with the tests or
# the benchmarks on, the configure stops and says what to install or which option to turn off.
# Arguments: cmake, the source tree, the C++ compiler.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cmake=$1 source=$2 compiler=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
without=(-DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

if "$cmake" -S "$source" -B "$tmp/alone" "${without[@]}" -DBUILD_TESTING=OFF >"$tmp/log" 2>&1; then
  targets=$("$cmake" --build "$tmp/alone" --target help 2>/dev/null)
  for target in numenhold numenhold-replay; do
    printf '%s\n' "$targets" | grep -q "[ .]$target\$" || fail "no target $target without tests"
  done
  if printf '%s\n' "$targets" | grep -q 'numenhold_tests\|numenhold_bench'; then
    fail "BUILD_TESTING=OFF still builds tests or benchmarks"
  fi
else
  cat "$tmp/log"
  fail "BUILD_TESTING=OFF does not configure without GoogleTest and Google Benchmark"
fi

# Each case: the options, then what the message must name.
expect_stop() {
  local name=$1 options=$2 hint=$3
  # shellcheck disable=SC2086
  if "$cmake" -S "$source" -B "$tmp/$name" "${without[@]}" $options >"$tmp/log" 2>&1; then
    fail "$name: configured although the library is missing"
  elif ! tr -s ' \n' ' ' <"$tmp/log" | grep -q -- "$hint"; then
    cat "$tmp/log"
    fail "$name: the message does not say [$hint]"
  fi
}
expect_stop tests "" "libgtest-dev libgmock-dev"
expect_stop tests-off-hint "" "-DBUILD_TESTING=OFF"
expect_stop benchmarks "-DNUMENHOLD_TESTS=OFF" "libbenchmark-dev"
expect_stop benchmarks-off-hint "-DNUMENHOLD_TESTS=OFF" "-DNUMENHOLD_BENCHMARKS=OFF"

exit "$failed"
