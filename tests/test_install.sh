#!/usr/bin/env bash
# Installs the built program into a scratch root as a distribution would
# (prefix /usr), then builds the Debian package and unpacks it into another;
# both trees must hold exactly the program, its desktop entry, icons, AppStream
# entry, scene file type, copyright and (when scripts/web.sh has built it)
# the web edition's folder, and pass the desktop, AppStream and
# shared-mime-info tools. The
# installed program is then started under its own X server: its window must
# carry the icon and the class that the desktop entry names.
#   test_install.sh BUILD_DIR APP_ID CMAKE CPACK [WEB_SITE]
set -uo pipefail
build=$1 id=$2 cmake=$3 cpack=$4 site=${5:-}

for tool in desktop-file-validate appstreamcli update-mime-database dpkg-deb dpkg-shlibdeps readelf ldd Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  true
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

sizes=(16 32 48 64 128 256)
expected=$(
  {
    echo usr/bin/fokorama
    echo "usr/share/applications/$id.desktop"
    echo usr/share/doc/fokorama/copyright
    for s in "${sizes[@]}"; do echo "usr/share/icons/hicolor/${s}x${s}/apps/$id.png"; done
    echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
    echo "usr/share/metainfo/$id.metainfo.xml"
    echo "usr/share/mime/packages/$id.xml"
    if [[ -n $site && -f $site/index.html ]]; then
      for f in index.html fokorama.css fonts.js fokorama.js text.js core.js picture.js controls.js \
               dialogs.js files.js app.js sw.js manifest.webmanifest fonts/OFL.txt \
               icons/fokorama-192.png icons/fokorama-512.png \
               student.html student.css student.js; do
        echo "usr/share/fokorama/web/$f"
      done
    fi
  } | LC_ALL=C sort
)

# Width and height from a PNG's header, as "WxH".
png_size() {
  local -a b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

# Value of KEY in the [Desktop Entry] group of FILE.
desktop_value() { sed -n "s/^$2=//p" "$1" | head -n 1; }

check_tree() {
  local root=$1 what=$2
  local found
  found=$(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
  if [[ $found != "$expected" ]]; then
    fail "$what: installed files differ from the expected list"
    diff <(echo "$expected") <(echo "$found") | sed 's/^/  /'
  fi

  local exe=$root/usr/bin/fokorama
  if [[ -x $exe ]]; then
    readelf -d "$exe" | grep -qE 'R(UN)?PATH' && fail "$what: the program keeps a build-tree library path"
    ldd "$exe" | grep -q 'not found' && fail "$what: the program needs libraries that are not installed"
  else
    fail "$what: usr/bin/fokorama is missing or not executable"
  fi

  # The web folder's files are those of the built folder, byte for byte.
  if [[ -n $site && -f $site/index.html && -d $root/usr/share/fokorama/web ]]; then
    diff -r "$site" "$root/usr/share/fokorama/web" >/dev/null ||
      fail "$what: usr/share/fokorama/web differs from $site"
  fi

  local s png
  for s in "${sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png
    [[ -f $png ]] || continue
    [[ $(png_size "$png") == "${s}x${s}" ]] || fail "$what: ${s}x${s} icon is $(png_size "$png")"
  done

  local desktop=$root/usr/share/applications/$id.desktop
  if [[ -f $desktop ]]; then
    desktop-file-validate "$desktop" || fail "$what: desktop-file-validate rejects the desktop entry"
    [[ $(desktop_value "$desktop" Name) == "Фокорама" ]] || fail "$what: desktop entry Name"
    [[ $(desktop_value "$desktop" Icon) == "$id" ]] || fail "$what: desktop entry Icon is not $id"
    local exec
    exec=$(desktop_value "$desktop" Exec)
    [[ -x $root/usr/bin/${exec%% *} ]] || fail "$what: desktop entry Exec=$exec is not an installed program"
    # A double-click on a scene file passes it to the program.
    [[ $exec == *' %f' ]] || fail "$what: desktop entry Exec=$exec does not take a file"
    [[ ";$(desktop_value "$desktop" MimeType)" == *";application/x-fokorama;"* ]] ||
      fail "$what: desktop entry MimeType does not name application/x-fokorama"
  fi

  # The scene files' type, built into a database as the system does, in a
  # copy so that the tree keeps exactly its files.
  local mime=$root/usr/share/mime/packages/$id.xml
  if [[ -f $mime ]]; then
    rm -rf "$scratch/mime" && mkdir -p "$scratch/mime" && cp -r "$root/usr/share/mime/packages" "$scratch/mime/"
    if update-mime-database "$scratch/mime" >"$scratch/mime.log" 2>&1; then
      local type=$scratch/mime/application/x-fokorama.xml
      grep -q '<glob pattern="\*\.fokorama"/>' "$type" 2>/dev/null ||
        fail "$what: the mime database has no application/x-fokorama for *.fokorama"
      grep -q 'xml:lang="ru">Сцена Фокорамы<' "$type" 2>/dev/null ||
        fail "$what: the scene type has no Russian name"
    else
      cat "$scratch/mime.log"
      fail "$what: update-mime-database rejects $id.xml"
    fi
  fi

  local metainfo=$root/usr/share/metainfo/$id.metainfo.xml
  if [[ -f $metainfo ]]; then
    appstreamcli validate --no-net "$metainfo" || fail "$what: appstreamcli rejects the metainfo"
    # Across the tree: the metainfo's launchable must name the installed entry.
    appstreamcli validate-tree --no-net "$root" >/dev/null ||
      fail "$what: appstreamcli validate-tree rejects the installed tree"
  fi
}

echo "== cmake --install into a scratch root"
if DESTDIR=$scratch/root "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
  check_tree "$scratch/root" "install"
else
  cat "$scratch/install.log"
  fail "cmake --install failed"
fi

# Starts ROOT/usr/bin/fokorama on a private X server and checks its window.
check_window() {
  local root=$1
  local desktop=$root/usr/share/applications/$id.desktop
  [[ -x $root/usr/bin/fokorama && -f $desktop ]] || return
  # The server picks a free display itself, so parallel tests never collide.
  Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$scratch/display" 2>/dev/null &
  pids+=($!)
  local display="" win="" i
  for ((i = 0; i < 100; ++i)); do
    display=$(tr -d '[:space:]' <"$scratch/display")
    [[ -z $display ]] || break
    sleep 0.1
  done
  [[ -n $display ]] || { fail "Xvfb did not start"; return; }
  DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$scratch/config \
    "$root/usr/bin/fokorama" >"$scratch/program.log" 2>&1 &
  pids+=($!)
  for ((i = 0; i < 300; ++i)); do
    win=$(DISPLAY=:$display xdotool search --onlyvisible --name '^Фокорама$' 2>/dev/null | head -n 1)
    [[ -z $win ]] || break
    sleep 0.1
  done
  if [[ -z $win ]]; then
    fail "the installed program showed no window"
    cat "$scratch/program.log"
    return
  fi
  local props
  props=$(DISPLAY=:$display xprop -id "$win" WM_CLASS _NET_WM_ICON)
  local wm_class
  wm_class=$(sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*/\1/p' <<<"$props")
  [[ $wm_class == "$(desktop_value "$desktop" StartupWMClass)" ]] ||
    fail "window class $wm_class is not the desktop entry's StartupWMClass"
  for s in 16 32 48; do
    grep -q "Icon ($s x $s)" <<<"$props" || fail "the window has no ${s}x${s} icon"
  done
}

echo "== the installed program's window"
check_window "$scratch/root"

echo "== cpack DEB, unpacked with dpkg -x"
if "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1; then
  debs=("$scratch"/pkg/*.deb)
  if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
    fail "cpack made ${#debs[@]} packages, not one"
  else
    deb=${debs[0]}
    field() { dpkg-deb -f "$deb" "$1"; }
    [[ $(field Package) == fokorama ]] || fail "package name is $(field Package)"
    [[ $(field Section) == education ]] || fail "package section is $(field Section)"
    [[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "package architecture"
    depends=$(field Depends)
    for dep in fonts-liberation2 libqt6widgets6 libqt6gui6 libqt6core6; do
      [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "package does not depend on $dep: $depends"
    done
    dpkg -x "$deb" "$scratch/deb"
    check_tree "$scratch/deb" "package"
  fi
else
  cat "$scratch/cpack.log"
  fail "cpack failed"
fi

((failures == 0)) && echo "all install checks passed"
((failures == 0))
