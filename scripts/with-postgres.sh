#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL server: initdb into a temporary folder, listen on a Unix
# socket in that folder only (no TCP port), export ORBIT_TEST_POSTGRES (a libpq connection string) for
# the command, and stop and remove the server however the command ends.
#
#   scripts/with-postgres.sh ctest --preset debug
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

bindir=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V); do
  bindir="$candidate"
done
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "$0: PostgreSQL server programs not found (install the Debian package postgresql)" >&2
  exit 1
fi

folder="$(mktemp -d "${TMPDIR:-/tmp}/orbitsling-pg.XXXXXX")"
# The server refuses to run as root: then it runs as the postgres user the package created.
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$folder"
  as_owner=(runuser -u postgres --)
fi

stop_server() {
  if [ -f "$folder/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
}
trap stop_server EXIT

"${as_owner[@]}" "$bindir/initdb" -D "$folder/data" -U orbit -A trust --no-sync >"$folder/initdb.log" 2>&1 ||
  { cat "$folder/initdb.log" >&2; exit 1; }
"${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
  -o "-c listen_addresses='' -k $folder -c fsync=off -c max_connections=200" start >/dev/null ||
  { cat "$folder/server.log" >&2; exit 1; }
# The socket folder must be reachable by the tests' user too.
chmod 755 "$folder"

export ORBIT_TEST_POSTGRES="host=$folder user=orbit dbname=postgres"
echo "PostgreSQL for tests: $ORBIT_TEST_POSTGRES"
set +e
"$@"
status=$?
set -e
exit $status
