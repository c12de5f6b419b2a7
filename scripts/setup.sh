#!/usr/bin/env bash
# Installs the Debian packages the project needs, but only those that are missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev
    libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb-imdkit-dev libfreetype-dev libfontconfig-dev libpng-dev
    libbrotli-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 fonts-dejavu-core xvfb xdotool xclip x11-xserver-utils x11-utils
    clang libclang-rt-14-dev imagemagick python3 dpkg-dev lintian xfonts-base openbox groff-base doxygen
    time libsystemd-dev dbus at-spi2-core python3-pyatspi orca
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools libgtk-4-dev libfltk1.3-dev
    libwayland-dev libwayland-bin wayland-protocols sway grim wtype wl-clipboard weston valgrind)
# Without what they recommend: an X input method server for the keyboard's end-to-end test,
# not its front ends for the GTK and Qt toolkits; KDE's compositor for the Wayland test at a
# fractional scale, not a whole Plasma desktop, and the D-Bus bindings its screenshot client uses.
bare=(fcitx5 kwin-wayland python3-dbus)
missing() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}
mapfile -t missing_packages < <(missing "${packages[@]}")
mapfile -t missing_bare < <(missing "${bare[@]}")
if [ $((${#missing_packages[@]} + ${#missing_bare[@]})) -gt 0 ]; then
    echo "installing:" "${missing_packages[@]}" "${missing_bare[@]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    [ ${#missing_packages[@]} -eq 0 ] ||
        DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing_packages[@]}" >/dev/null
    [ ${#missing_bare[@]} -eq 0 ] ||
        DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
            "${missing_bare[@]}" >/dev/null
fi
