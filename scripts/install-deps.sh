#!/usr/bin/env bash
# Installs every Debian package the program, its build and its tests need.
# Safe to run again: only missing packages are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libgl-dev
  firebird3.0-server firebird3.0-server-core firebird3.0-utils firebird-dev
  sqlite3 poppler-utils
  fonts-wine qt6-translations-l10n
  fonts-dejavu-core  # DejaVu Sans Mono: the thermal printing tests print with it
  fonts-urw-base35 fonts-noto-mono  # an OpenType face and a face without bold: the PDF writer tests print with them
  qt6-multimedia-dev
  qt6-charts-dev libqt6opengl6-dev  # the cash and overdue charts (Qt Charts needs the OpenGL module's CMake files)
  libxlsxwriter-dev unzip  # report export to spreadsheets; the report tests read them back
  libarchive-tools  # bsdtar: compressed (zip) backups
  libqrencode-dev  # PIX QR codes on receipts and booklets
  zbar-tools  # zbarimg: the tests read the printed QR codes back
  dpkg-dev file  # cpack -G DEB: the package's library dependencies
  lintian  # the package test checks what Debian would refuse in it
  libssl-dev  # PBKDF2 of the employee password hashes
  qtkeychain-qt6-dev  # the database password in the desktop's secret store
  passwd  # useradd: the first start of a second Linux user is tested with a real one
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# The server package asks for a SYSDBA password; answer it so the install never waits.
# The system service it sets up is not used by the program nor by the tests.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $SUDO debconf-set-selections
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password masterkey" | $SUDO debconf-set-selections || true

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
