#!/usr/bin/env bash
# Tries `make test` where a newcomer would clone: in a private (0700) folder, under a long path with
# blanks, once as root and once as an ordinary user made for the run. Run it by hand, as root, from
# the checkout; it clones the committed HEAD (not what is uncommitted) and builds twice, so it takes
# a while. JOBS (default 4) is passed to make. Both summaries are printed at the end; the exit code
# is 0 only when both runs pass. What a failing run built is kept for a look.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "Run this as root: it makes a user for the second run." >&2
  exit 1
fi
JOBS=${JOBS:-4}
source_repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
long_name="A checkout of the Voltari suite in a long folder with blanks" # 60 characters
logs=$(mktemp -d /tmp/test-in-home-logs.XXXXXX)
chmod 0755 "$logs"
user="vtest$(date +%s)"

# Clones into <private folder>/Projects for cutting/<long name> and prints the checkout's path.
clone_into() {
  local private=$1
  local checkout="$private/Projects for cutting/$long_name"
  mkdir -p "$checkout"
  git clone --quiet --no-hardlinks "$source_repo" "$checkout"
  printf '%s\n' "$checkout"
}

# The ctest summary line of a run's log, or the log's end when the run stopped before it.
summary_of() {
  grep -E '^[0-9]+% tests passed' "$1" || tail -n 5 "$1"
}

result=0

root_private=$(mktemp -d "${HOME:-/root}/test-in-home.XXXXXX")
chmod 0700 "$root_private"
root_checkout=$(clone_into "$root_private")
echo "== as root in $root_checkout (log: $logs/root.log)"
if (cd "$root_checkout" && make test JOBS="$JOBS") >"$logs/root.log" 2>&1; then
  rm -rf "$root_private"
else
  result=1
  echo "kept for a look: $root_private"
fi

useradd --create-home --home-dir "/home/$user" --shell /bin/bash "$user"
chmod 0700 "/home/$user"
user_checkout=$(clone_into "/home/$user")
chown -R "$user:$user" "/home/$user"
echo "== as $user in $user_checkout (log: $logs/user.log)"
if runuser -u "$user" -- bash -c 'cd "$1" && make test JOBS="$2"' _ "$user_checkout" "$JOBS" \
  >"$logs/user.log" 2>&1; then
  userdel --remove "$user" 2>/dev/null || true
else
  result=1
  echo "kept for a look: the user $user and /home/$user (userdel --remove $user when done)"
fi

echo
echo "as root:     $(summary_of "$logs/root.log")"
echo "as a user:   $(summary_of "$logs/user.log")"
exit $result
