# Shared by play.sh and test.sh: installs the Debian packages the build needs.
# Run as root it installs what is missing; otherwise it prints the command.

VIRELLO_PACKAGES="build-essential cmake pkg-config libsdl2-dev libpng-dev libjpeg-dev \
libvorbis-dev libogg-dev libfreetype-dev libgtest-dev xfonts-terminus xfonts-mplus xfonts-base \
fonts-dejavu-core"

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
    apt-get update -qq && apt-get install -y -qq $missing >/dev/null
  else
    echo "These packages are missing. Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y$missing"
    return 1
  fi
}

virello_jobs() { nproc 2>/dev/null || echo 2; }
