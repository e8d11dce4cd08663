# Sourced by build.sh and test.sh.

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
