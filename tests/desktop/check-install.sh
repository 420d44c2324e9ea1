#!/usr/bin/env bash
# What `cmake --install` puts on a system, checked in a staging folder.
#   check-install.sh stage BUILD STAGE   installs the build folder BUILD into STAGE (prefix /usr)
#   check-install.sh CHECK STAGE         one check of the staged files (see the functions below)
# A check exits 77 (skipped) when a validator it needs is not installed, after every check that
# needs nothing. QINGHE_APP_ID names the desktop entry, icons and metainfo; with
# QINGHE_BUILD_GUI=OFF only qinghe-cli and its manual page are expected.
set -euo pipefail

app_id=${QINGHE_APP_ID:?}
gui=${QINGHE_BUILD_GUI:-ON}
icon_sizes=(16 22 24 32 48 64 128 256)
skipped=()

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a validator when it is installed; remembers the skip otherwise.
validate_with() {
  local tool=$1
  shift
  if ! command -v "$tool" >/dev/null; then
    skipped+=("$tool")
    return 0
  fi
  "$@"
}

finish() {
  if [ ${#skipped[@]} -gt 0 ]; then
    echo "skipped: ${skipped[*]} not installed"
    exit 77
  fi
  echo ok
}

# The width and height of a PNG file, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}

expected_files() {
  echo usr/bin/qinghe-cli
  echo usr/share/man/man1/qinghe-cli.1.gz
  echo usr/share/doc/qinghe/copyright
  [ "$gui" = ON ] || return 0
  echo usr/bin/qinghe
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  echo "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  for size in "${icon_sizes[@]}"; do
    echo "usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
  done
}

desktop_entry() { echo "$stage/usr/share/applications/$app_id.desktop"; }

# The value of KEY in the [Desktop Entry] group.
entry_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$(desktop_entry)"
}

check_stage() {
  local build=$1
  rm -rf "$stage"
  DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
}

# Exactly the expected files, binaries executable, every icon at its size.
check_layout() {
  local installed expected
  installed=$(cd "$stage" && find . -type f -printf '%P\n' | sort)
  expected=$(expected_files | sort)
  [ "$installed" = "$expected" ] ||
    fail "installed files differ from the expected ones:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"
  for binary in "$stage"/usr/bin/*; do
    [ -x "$binary" ] || fail "$binary is not executable"
  done
  [ "$gui" = ON ] || return 0
  for size in "${icon_sizes[@]}"; do
    local png="$stage/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ "$(png_size "$png")" = "${size}x$size" ] || fail "$png is $(png_size "$png"), not ${size}x$size"
  done
  grep -q '<svg' "$stage/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ||
    fail "the scalable icon is not an SVG image"
}

# The manual page lists every command of `qinghe-cli --help`, names its version and formats
# without a warning.
check_man_page() {
  local page="$stage/usr/share/man/man1/qinghe-cli.1.gz" cli="$stage/usr/bin/qinghe-cli" source
  source=$(gzip -dc "$page")
  local commands
  commands=$("$cli" --help | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')
  [ -n "$commands" ] || fail "qinghe-cli --help lists no command"
  for command in $commands; do
    grep -qF "\\fB${command//-/\\-}\\fP" <<<"$source" || fail "the manual page misses the command $command"
  done
  local version
  version=$("$cli" --version | awk '{print $2}')
  grep -qF "\"qinghe $version\"" <<<"$source" || fail "the manual page does not name version $version"
  validate_with groff check_man_page_formats "$source"
  validate_with lexgrog check_man_page_name "$page"
}

check_man_page_formats() {
  local warnings
  warnings=$(preconv <<<"$1" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff failed: $warnings"
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
}

# whatis and apropos find the page by its NAME section.
check_man_page_name() {
  lexgrog "$1" | grep -q 'qinghe-cli - ' || fail "lexgrog finds no name line: $(lexgrog "$1")"
}

# The desktop entry starts an installed program and names an installed icon.
check_desktop_entry() {
  local exec icon
  exec=$(entry_value Exec | awk '{print $1}')
  [ -x "$stage/usr/bin/$exec" ] || fail "Exec names $exec, which is not installed in bin"
  icon=$(entry_value Icon)
  [ -f "$stage/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon names $icon, which is not installed"
  validate_with desktop-file-validate check_desktop_entry_valid
}

check_desktop_entry_valid() {
  local report
  report=$(desktop-file-validate --no-hints "$(desktop_entry)" 2>&1) || fail "$report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
}

# The metainfo launches the installed desktop entry and provides installed binaries.
check_metainfo() {
  local metainfo="$stage/usr/share/metainfo/$app_id.metainfo.xml"
  local launchable
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  [ "$launchable" = "$app_id.desktop" ] || fail "the launchable is '$launchable', not $app_id.desktop"
  [ -f "$stage/usr/share/applications/$launchable" ] || fail "$launchable is not installed"
  for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
    [ -x "$stage/usr/bin/$binary" ] || fail "the metainfo provides $binary, which is not installed"
  done
  validate_with appstreamcli check_metainfo_valid "$metainfo"
}

check_metainfo_valid() {
  appstreamcli validate --no-net --no-color "$1" || fail "appstreamcli validate failed"
}

# The Exec line of the desktop entry starts the program, which is still up a few seconds later.
check_starts() {
  local command
  command=$(entry_value Exec | sed 's/ %[fFuU]//')
  local status=0
  PATH="$stage/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen timeout 5 $command || status=$?
  [ "$status" -eq 124 ] || fail "'$command' ended with status $status instead of running"
}

case ${1:-} in
  stage)
    stage=$3
    check_stage "$2"
    ;;
  layout | man-page | desktop-entry | metainfo | starts)
    stage=$2
    "check_${1//-/_}"
    finish
    ;;
  *) fail "usage: $0 stage BUILD STAGE | layout|man-page|desktop-entry|metainfo|starts STAGE" ;;
esac
