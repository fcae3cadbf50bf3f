# Shared by play.sh, test.sh and the other tools: installs the Debian packages
# the build needs, and configures the one build folder they share.
# Run as root it installs what is missing; otherwise it prints the command to
# run as root.

VIRELLO_PACKAGES="build-essential cmake pkg-config libsdl2-dev libpng-dev libjpeg-dev \
libvorbis-dev libogg-dev libfreetype-dev libgtest-dev xfonts-terminus xfonts-mplus xfonts-base \
fonts-dejavu-core"

# A fresh machine often installs its own updates at first boot and holds the
# package lock meanwhile: apt waits for it this many seconds instead of failing.
VIRELLO_APT_LOCK_WAIT=600

virello_apt_get() {
  LC_ALL=C apt-get -o DPkg::Lock::Timeout="$VIRELLO_APT_LOCK_WAIT" "$@"
}

# apt-get install waits for the lock by itself; apt-get update (apt 2.6) takes
# the package lists' lock without waiting, so it is tried again while the lock
# is all it complains of.
virello_apt_update() {
  local waited=0 errors status
  errors="$(mktemp)"
  while :; do
    status=0
    virello_apt_get update -qq 2>"$errors" || status=$?
    if [ "$status" = 0 ] || [ "$waited" -ge "$VIRELLO_APT_LOCK_WAIT" ] ||
      ! grep -q "Could not get lock" "$errors"; then
      break
    fi
    [ "$waited" = 0 ] && echo "Waiting for another package manager to let go of its lock..."
    sleep 5
    waited=$((waited + 5))
  done
  cat "$errors" >&2
  rm -f "$errors"
  return "$status"
}

virello_install_packages() {
  local missing=""
  for p in $VIRELLO_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    virello_apt_update && virello_apt_get install -y -qq $missing >/dev/null
  else
    # A plain Debian system has no sudo; su is always there.
    local become_root="su -c"
    command -v sudo >/dev/null 2>&1 && become_root="sudo sh -c"
    echo "These packages are missing. Install them as root, for instance with:"
    echo "  $become_root 'apt-get update && apt-get install -y$missing'"
    return 1
  fi
}

virello_jobs() { nproc 2>/dev/null || echo 2; }

# Configures a build folder. play.sh, test.sh and screenshots.sh share build/
# with the same flags, the tests' -Werror included, so each of them compiles
# only what changed since the last; a flag that differs would rebuild it all.
virello_configure() {  # build folder, extra CMake flags...
  local dir="$1"
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIRELLO_WERROR=ON "$@" >/dev/null
}
