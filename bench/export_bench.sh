#!/usr/bin/env bash
# Times `varnoka-cli export all` for the three sites on generated catalogues of 10,000
# and 100,000 products, next to mariadb-dump of the same database, with the statements
# sent per product and the peak memory of the export.
#   bench/export_bench.sh HOST PORT USER PASSWORD [SIZES...]
# With EXPORT_BENCH_FILES=every the run writes every file kind (products, filters,
# related, custom fields and the seven feeds) instead of the products files only;
# any other value is passed to --files as it is.
# The user needs to create databases; each size gets a database of its own
# (varnoka_bench_N), loaded from db/schema.sql and db/demo/demo.sql and then
# topped up with `varnoka-cli demo --products N`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cli="$root/build/bin/varnoka-cli"
[ $# -ge 4 ] || { echo "usage: bench/export_bench.sh HOST PORT USER PASSWORD [SIZES...]" >&2; exit 1; }
host=$1; port=$2; user=$3; password=$4; shift 4
sizes=("$@"); [ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
files_arg=()
case "${EXPORT_BENCH_FILES:-}" in
  "") ;;
  every) files_arg=(--files products,filters,related,custom-fields,arukereso,argep,shopmania,olcsobbat,grando,vatera,heureka) ;;
  *) files_arg=(--files "$EXPORT_BENCH_FILES") ;;
esac
# Olcsóbbat's outside converter is not part of the run: a stand-in that does nothing.
printf '#!/bin/sh\nexit 0\n' >"${TMPDIR:-/tmp}/export-bench-converter.sh"
chmod +x "${TMPDIR:-/tmp}/export-bench-converter.sh"
[ -x /usr/bin/time ] || { echo "bench/export_bench.sh: needs /usr/bin/time for the peak memory (apt-get install time)" >&2; exit 1; }
# Seconds since start (a date +%s.%N value), and a quotient, without bc.
since() { awk -v a="$(date +%s.%N)" -v b="$1" 'BEGIN { print a - b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == 0 ? 0 : a / b) }'; }
work=$(mktemp -d /tmp/export-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf '[client]\nhost=%s\nport=%s\nuser=%s\npassword=%s\n' "$host" "$port" "$user" "$password" >"$work/my.cnf"
chmod 600 "$work/my.cnf"
sql() { mariadb --defaults-file="$work/my.cnf" "$@"; }
questions() { sql -N -e "SHOW GLOBAL STATUS LIKE 'Questions'" | awk '{print $2}'; }

for n in "${sizes[@]}"; do
  db="varnoka_bench_$n"
  sql -e "DROP DATABASE IF EXISTS $db; CREATE DATABASE $db CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;"
  sql "$db" <"$root/db/schema.sql"
  sql "$db" <"$root/db/demo/demo.sql"
  (umask 077 && printf '%s\n%s\n%s\n%s\n%s\n' "$host" "$port" "$user" "$password" "$db" >"$work/server.conf")
  "$cli" --config "$work/server.conf" demo --products "$n" >/dev/null
  products=$(sql -N "$db" -e "SELECT COUNT(*) FROM laptop_adatbazis")
  # Export All needs an A marker.
  sql "$db" -e "INSERT INTO a_betu (a_id, a_product_id) SELECT NULL, MAX(id) FROM laptop_adatbazis"

  # The demo dictionary lacks a few CZ phrases: a first run lists them all, and they are
  # stored as their own translation (the phrase itself) before the timed run.
  if ! "$cli" --config "$work/server.conf" export all --sites hu,sk,cz "${files_arg[@]}" \
      --converter "${TMPDIR:-/tmp}/export-bench-converter.sh" --out "$work/out" </dev/null \
      >/dev/null 2>"$work/err"; then
    grep '^missing translation: ' "$work/err" | sed -E 's/^missing translation: (.*) \(([A-Z]+)\)$/\2\t\1/' |
      while IFS=$'\t' read -r lang phrase; do
        esc=$(printf '%s' "$phrase" | sed "s/\\\\/\\\\\\\\/g; s/'/\\\\'/g")
        sql "$db" -e "INSERT INTO laptop_adatbazis_forditasok VALUES (NULL, '$esc', '$lang', '$esc')"
      done
  fi
  rm -rf "$work/out"

  start=$(date +%s.%N)
  mariadb-dump --defaults-file="$work/my.cnf" --single-transaction "$db" >"$work/dump.sql"
  dump=$(since "$start")

  before=$(questions)
  start=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$work/mem" "$cli" --config "$work/server.conf" export all --sites hu,sk,cz \
    "${files_arg[@]}" --converter "${TMPDIR:-/tmp}/export-bench-converter.sh" --out "$work/out" </dev/null \
    >/dev/null 2>"$work/err" || [ $? -eq 4 ] || { echo "export failed:"; tail -5 "$work/err"; exit 1; }
  took=$(since "$start")
  after=$(questions)
  statements=$((after - before - 1))
  files=$(du -sk "$work/out" | cut -f1)
  printf '%s products, %s: export all (3 sites) %.2f s, mariadb-dump %.2f s, ratio %.1f; %d statements (%.4f per product); peak memory %d MB, files %d MB\n' \
    "$products" "${EXPORT_BENCH_FILES:-products}" "$took" "$dump" "$(ratio "$took" "$dump")" "$statements" \
    "$(ratio "$statements" "$products")" "$(( $(cat "$work/mem") / 1024 ))" "$((files / 1024))"
  rm -rf "$work/out" "$work/dump.sql"
  sql -e "DROP DATABASE $db"
done
