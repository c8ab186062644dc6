# Sourced by the scripts: a private Wine prefix and an X display for the run.
# KVDLG1_WINEPREFIX and DISPLAY may be given; otherwise a fresh prefix and a
# private Xvfb are made, and kvdlg1_env_cleanup ends them.

kvdlg1_env_setup() {
  export WINEDEBUG=${WINEDEBUG:--all}
  # Under this Wine a thread that ends now and then corrupts the C library's
  # heap on the Unix side (a program of a few threads and no library of ours
  # shows it too). With the per-thread cache of that heap on, the damage hangs
  # the program for ever; without it, the heap's own checks end the program at
  # once. Windows programs do not use that heap.
  export GLIBC_TUNABLES=glibc.malloc.tcache_count=0
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ -n "${KVDLG1_WINEPREFIX:-}" ]; then
    export WINEPREFIX=$KVDLG1_WINEPREFIX
  else
    export WINEPREFIX
    WINEPREFIX=$(mktemp -d /tmp/kvdlg1-wine.XXXXXX)
    KVDLG1_OWN_PREFIX=1
  fi
  if [ -z "${DISPLAY:-}" ] || [ -n "${KVDLG1_PRIVATE_DISPLAY:-}" ]; then
    # Several runs may start at once: a display whose server did not come up
    # (another run took the number first) is passed over.
    local n i
    for n in $(seq 90 140); do
      [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      KVDLG1_XVFB_PID=$!
      for i in $(seq 1 100); do
        kill -0 "$KVDLG1_XVFB_PID" 2>/dev/null || break
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.05
      done
      if kill -0 "$KVDLG1_XVFB_PID" 2>/dev/null; then
        export DISPLAY=":$n"
        break
      fi
    done
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    # A crash must fail the program, not start the debugger.
    wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /f >/dev/null 2>&1 || true
    # Wine's virtual desktop: windows live inside one desktop window, so that
    # showing and hiding them never waits for a window manager that is not there.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
    # The desktop was made before the setting: start over so that it takes effect.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  wineserver -p >/dev/null 2>&1 || true
  # Start Wine's services and the desktop now, with their output going nowhere:
  # started by a test they would keep its output pipe open.
  wine explorer /desktop=Default,1280x1024 cmd /c exit </dev/null >/dev/null 2>&1 || true
}

kvdlg1_env_cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${KVDLG1_XVFB_PID:-}" ]; then
    kill "$KVDLG1_XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "${KVDLG1_OWN_PREFIX:-}" ]; then
    rm -rf "$WINEPREFIX"
  fi
}
