#!/usr/bin/env bash
# Fails when a test of the suite has no time limit (CTest's TIMEOUT), so that no hang can hold
# the suite: lists the tests without one.
#   check_timeouts.sh CTEST BUILD_TREE
set -eu
without=$(cd "$2" && "$1" --show-only=json-v1 |
  jq -r '.tests[] | select([.properties[]? | select(.name == "TIMEOUT")] | length == 0) | .name')
if [ -n "$without" ]; then
  echo "FAIL: tests without a TIMEOUT:"
  echo "$without"
  exit 1
fi
echo "every test has a TIMEOUT"
