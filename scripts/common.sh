# Shared by scripts/run and scripts/test.
root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$root_dir/build"

# Builds the given targets (every target when none is given).
build_project() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  local launcher=()
  # A compiler cache, where the machine has one, makes rebuilds of other checkouts cheap.
  if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$root_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
  local targets=()
  if [ $# -gt 0 ]; then targets=(--target "$@"); fi
  cmake --build "$build_dir" --parallel "$jobs" "${targets[@]}"
}

# mysql client as the server's administrator (socket authentication as the invoking user).
db_admin() {
  local dir=$1; shift
  mariadb --no-defaults --socket="$dir/mysqld.sock" -u"$(id -un)" "$@"
}

port_in_use() {
  (echo >"/dev/tcp/127.0.0.1/$1") >/dev/null 2>&1
}
