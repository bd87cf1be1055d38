# packages.sh: installs the Debian packages the project needs, only those that are missing.
# Sourced by play.sh and test.sh.

# Needed to build the game. It brings its own font for its Japanese text; it reads JPEG and PNG
# pictures with libjpeg and libpng.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libjpeg62-turbo-dev libpng-dev)
# Needed to play on a machine with no display: a private X server served over VNC on localhost.
HEADLESS_PACKAGES=(xvfb xauth x11vnc openbox x11-utils)
# Needed by the test suite beyond the build; the fonts make the machines the texts are tried on,
# D-Bus with AT-SPI the desktop a screen reader reads, Orca the screen reader itself (speaking
# through speech-dispatcher and espeak-ng), clang-format the code's style, and clang with its
# runtime libraries the fuzzer of pictures from outside (libFuzzer and the sanitizers).
TEST_PACKAGES=(xvfb xauth x11-utils openbox xdotool python3 python3-pil fonts-dejavu-core
               fonts-noto-cjk x11vnc strace x11-xserver-utils weston qt6-wayland
               dbus-daemon at-spi2-core python3-pyatspi clang-format
               orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
               clang libclang-rt-dev)
# Needed to make the Debian package and to check it.
PACKAGE_PACKAGES=(dpkg-dev lintian desktop-file-utils appstream)
# Needed to build the Windows .exe and to try it under Wine: the cross compiler, Python's image
# library (for the icon's bitmaps), Wine, the fonts Wine draws its captions with, a Japanese font
# as Windows has, and the locale definitions a Japanese locale is built from.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 python3-pil wine64
                  fonts-wine fonts-noto-cjk locales)

# Needed to build the page for browsers and to play it in a browser under test: Debian's
# Emscripten (which brings Node.js), and Chromium; and nginx, whose example configuration the
# tests run. npm fetches the browser driver the tests pin.
WEB_PACKAGES=(emscripten chromium nginx-light)
# npm comes with some builds of Node.js; Debian's own Node.js has it as a package of its own.
command -v npm >/dev/null 2>&1 || WEB_PACKAGES+=(npm)

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    [[ " ${missing[*]} " == *" $p "* ]] && continue  # named by two lists
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  # The tests run nginx themselves, on a socket of their own: the package must not start the
  # system's nginx, which would serve its default site on port 80 to the network. Masked before
  # it is installed (`systemctl unmask nginx` undoes it); where no systemd runs, nothing starts.
  if [[ " ${missing[*]} " == *" nginx-light "* ]] && [ -d /run/systemd/system ]; then
    echo "nginx is installed for the tests only, and kept from starting as a service (systemctl unmask nginx undoes that)"
    "${sudo[@]}" systemctl mask nginx.service
  fi
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
