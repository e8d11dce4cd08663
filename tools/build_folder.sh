# Sourced by build.sh, test.sh and random_play.sh.

# kovra_sanitizer CONFIGURE-OPTIONS... prints the sanitizers the options ask for: off, address
# (-DSANITIZE=ON: AddressSanitizer and UndefinedBehaviorSanitizer) or thread.
kovra_sanitizer() {
  local sanitize=OFF option
  for option in "$@"; do
    case $option in
      -DSANITIZE=* | -DSANITIZE:*=*) sanitize=${option#*=} ;;
    esac
  done
  case ${sanitize^^} in
    OFF | 0 | NO | FALSE | N | IGNORE | "" | *NOTFOUND) echo off ;;
    THREAD) echo thread ;;
    *) echo address ;;
  esac
}

# kovra_build_sanitizer BUILD prints the sanitizers the configured build folder was made with
# (as kovra_sanitizer names them): its tests and runs take longer under them.
kovra_build_sanitizer() {
  kovra_sanitizer "-DSANITIZE=$(sed -n 's/^SANITIZE:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)"
}

# kovra_build_folder TOP CONFIGURE-OPTIONS... prints the build folder as a full path:
# $KOVRA_BUILD_DIR when set (a relative one from the current folder), else TOP/build,
# TOP/build-asan or TOP/build-tsan by the sanitizers asked for, so that a sanitizer build never
# turns the plain build into one.
kovra_build_folder() {
  local top=$1
  shift
  case ${KOVRA_BUILD_DIR:-} in
    "") ;;
    /*) echo "$KOVRA_BUILD_DIR"; return ;;
    *) echo "$PWD/$KOVRA_BUILD_DIR"; return ;;
  esac
  case $(kovra_sanitizer "$@") in
    address) echo "$top/build-asan" ;;
    thread) echo "$top/build-tsan" ;;
    *) echo "$top/build" ;;
  esac
}
