#!/usr/bin/env bash
# `make run`'s two servers end with the make that started them, however it
# ends: a stop sent to make alone (an IDE's stop button) reaches neither
# server, so the script must hear its parent's end. The command is the one
# the Makefile runs; a stand-in for make starts it and is then killed alone.
# Nothing here waits on a clock: each wait is for the event itself, and a
# server that never ends is CTest's time-out, named.
# Usage: make_run_test.sh SOURCE_DIR CLIENT STAND_IN
set -uo pipefail
source_dir=$1 client=$2 stand_in=$3
work=$(mktemp -d)
parent=
run_pid=
cleanup() {
  [ -n "$parent" ] && kill -KILL "$parent" 2>/dev/null
  [ -n "$run_pid" ] && pkill -KILL -P "$run_pid" 2>/dev/null && kill -KILL "$run_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

command=$(make -s -n -C "$source_dir" run 2>/dev/null | grep 'scripts/run' | tail -n 1)
[ -n "$command" ] || fail "the Makefile's run target starts no scripts/run"
echo "make run starts: $command"

# Ports of their own, away from a person's make run, and folders of its own.
base=$((20000 + $$ % 20000))
export MW_SERVER_PORT=$base MW_FRONT_PORT=$((base + 100)) MW_SANDBOX="$work/sandbox" \
  MW_KEYCHAIN="$work/keychain" MW_RUN_LOGS="$work/logs" MW_CLIENT="$client" MW_STAND_IN="$stand_in"
cd "$source_dir" || fail "no $source_dir"
mkfifo "$work/out"
# The stand-in for make: it starts the recipe's command as its child and
# waits, saying the child's process id first.
# shellcheck disable=SC2086
sh -c '"$@" & echo "$!"; wait' make $command >"$work/out" 2>&1 &
parent=$!
exec 3<"$work/out"
read -r run_pid <&3 || fail "the stand-in for make said nothing"
front_port= server_port=
while read -r line <&3; do
  echo "run: $line"
  case $line in
    *"stand-in server:"*) server_port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\).*|\1|p' <<<"$line") ;;
    *"open http://127.0.0.1:"*) front_port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\).*|\1|p' <<<"$line") ;;
  esac
  [ -n "$front_port" ] && [ -n "$server_port" ] && break
done
[ -n "$front_port" ] && [ -n "$server_port" ] || fail "the two servers did not start (logs: $(cat "$work"/logs/* 2>/dev/null))"
[ "$server_port" -ge "$MW_SERVER_PORT" ] && [ "$front_port" -ge "$MW_FRONT_PORT" ] ||
  fail "the ports $server_port and $front_port are not searched from MW_SERVER_PORT and MW_FRONT_PORT"
servers=$(pgrep -P "$run_pid" | tr '\n' ' ')
[ "$(echo $servers | wc -w)" -eq 2 ] || fail "the script runs $(echo $servers | wc -w) programs, not the two servers"
echo "servers: $(ps -o args= -p "$(echo $servers | tr ' ' ',')" | tr '\n' ';')"

# make stopped alone, as hard as it can be: nothing tells the script but its
# parent's end.
kill -KILL "$parent"
wait "$parent" 2>/dev/null
parent=
for pid in $servers $run_pid; do tail --pid="$pid" -f /dev/null; done
run_pid=
echo "both servers and the script ended with the make that started them"
