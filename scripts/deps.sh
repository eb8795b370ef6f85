# Installs the Debian packages that building, running and testing need; sourced by run.sh and test.sh.
SCORVANE_PACKAGES="cmake ninja-build g++ ccache pkg-config clang-format
  qt6-base-dev libqt6printsupport6 libgl-dev
  libexpat1-dev libsqlite3-dev libzip-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-xlrd python3-olefile poppler-utils unzip zip libxml2-utils sqlite3 curl
  xvfb xauth xdotool xclip python3-xlib fonts-liberation fonts-dejavu-core
  libreoffice-writer-nogui unrtf acl libssl-dev
  bindfs sshfs fuse3 openssh-server openssh-client e2fsprogs samba smbnetfs iproute2 libnss-wrapper"

scorvane_install_deps() {
    local missing=()
    local p
    for p in $SCORVANE_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "These Debian packages are missing and this user cannot install them:" >&2
            echo "  ${missing[*]}" >&2
            echo "Run as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
            return 1
        fi
    fi
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || {
        echo "apt-get could not install: ${missing[*]}" >&2
        return 1
    }
}
