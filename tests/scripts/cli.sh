#!/usr/bin/env bash
# The real program without a terminal: usage, version, a bad option, options
# that do not go together, and the refusal to start the game when standard input and output are not a tty.
set -uo pipefail
bin=$(readlink -f "${1:?usage: cli.sh GEMDRAW}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

"$bin" --help >out 2>err
rc=$?
check "--help ends with 0" [ "$rc" = 0 ]
check "--help shows the usage" grep -q '^Usage: gemdraw' out
check "--help names every switch" bash -c 'for s in -S -N -T -B -V; do grep -q -- "  $s " out || exit 1; done'

"$bin" --version >out 2>err
check "--version" [ "$(cat out)" = "gemdraw (Marsh Gem video poker) Release 1.0" ]

"$bin" --seed=seven >out 2>err
rc=$?
check "a bad value ends with 2" [ "$rc" = 2 ]
check "a bad value is named with what is allowed" grep -q "bad value in '--seed=seven': N is a whole number" err

# A mistyped option stops before anything runs, even with a table to play on.
"$bin" -T --sed=5 </dev/null >out 2>err
rc=$?
check "an unknown option ends with 2" [ "$rc" = 2 ]
check "an unknown option is named" grep -qx "gemdraw: unknown option '--sed=5'" err
check "an unknown option lists the options in one line" grep -q "^gemdraw: the options are --terminal .* --help$" err
check "an unknown option prints nothing to standard output" [ ! -s out ]

# An option that only changes a command, or two commands at once, stops
# before anything runs: no game, no statistics set aside, no analysis.
while IFS='|' read -r args first; do
  : >GEMDRAW.STA
  # shellcheck disable=SC2086  # the arguments are split on purpose
  env -u DISPLAY -u WAYLAND_DISPLAY "$bin" $args </dev/null >out 2>err
  rc=$?
  check "'$args' ends with 2" [ "$rc" = 2 ]
  check "'$args' says why" [ "$(head -n 1 err)" = "$first" ]
  check "'$args' runs nothing" bash -c '[ ! -s out ] && [ "$(ls)" = "$(printf "GEMDRAW.STA\nerr\nout")" ]'
done <<'CASES'
--tsv|gemdraw: --tsv goes with --advise, --analyze, --strategy, --stats or --history
--reset|gemdraw: --reset goes with --stats
--reset --analyze|gemdraw: --reset goes with --stats
--pays=1,2,3,4,5,6,7,8,9,10 --stats|gemdraw: --pays goes with --advise, --analyze or --strategy
--stats --reset --evaluate AS KS QS JS TS|gemdraw: --stats and --evaluate cannot be given together
CASES
rm -f GEMDRAW.STA

# No tty (and no display for a window): a plain reason, exit 1, no rules file.
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" -T </dev/null >out 2>err
rc=$?
check "without a terminal it ends with 1" [ "$rc" = 1 ]
check "without a terminal it says why" grep -q "gemdraw needs a terminal (or a display for its window)" err
check "without a terminal nothing is written to standard output" [ ! -s out ]
check "without a terminal no rules file appears" [ ! -e GEMDRAW.PKR ]

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
