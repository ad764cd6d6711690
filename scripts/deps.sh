# Sourced by scripts/run and scripts/test: makes sure the Debian packages named
# in QM_PACKAGES are installed, installing them when root, else saying how.
qm_ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
    else
        echo "Missing packages. Install them with:"
        echo "  sudo apt-get install ${missing[*]}"
        return 1
    fi
}

# The program alone.
QM_BUILD_PACKAGES=(build-essential cmake pkg-config qt6-base-dev libgl-dev)
# What the program uses at run time: the SVG plugins draw its icon; the desktop
# tools register .src and .inc with it and cache its icon (libglib2.0-bin's gio
# is how xdg-mime reads the MIME database on a desktop such as GNOME,
# libfile-mimeinfo-perl's mimetype how it does without a desktop session).
QM_RUN_PACKAGES=(libqt6svg6 xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin gtk-update-icon-cache
    libfile-mimeinfo-perl)
# The tests and benchmarks (QScintilla for the benchmarks' comparison only), the format check.
QM_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang-format-14 xvfb xauth
    libqscintilla2-qt6-dev)
# The Windows build of the core and its tests (MinGW-w64 with posix threads), run
# under Wine; wine64 alone starts headless, without a display.
QM_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64)
