# Shared by ./play and ./test: makes sure the Debian packages the build needs are present.
# Installs them with apt-get when run as root; otherwise prints the one line to run.
pb_need_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        if ! DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >/tmp/pb-apt.log 2>&1; then
            apt-get update >/dev/null 2>&1 || true
            DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" || return 1
        fi
    else
        echo "Missing packages. Run:"
        echo "  sudo apt-get install -y ${missing[*]}"
        return 1
    fi
}

PB_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config googletest libgtest-dev libbenchmark-dev
    nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
    zlib1g-dev xvfb xauth libcpp-httplib-dev libsqlite3-dev libsodium-dev libasio-dev libbullet-dev
    libpq-dev postgresql lld)
