#!/usr/bin/env bash
# The tools beside the game draw nothing on screen: none of them may load SDL, OpenGL or Bullet,
# which would tie a program run on a build machine to a window system and a physics engine.
#   tools_link_test.sh PROGRAM...
set -euo pipefail
failed=0
for program in "$@"; do
  if ! libraries=$(ldd "$program"); then
    echo "FAIL $program: ldd cannot read it"
    failed=1
  elif drawing=$(grep -E 'libSDL2|libepoxy|libGL[.X]|libEGL|libOpenGL|libBullet|libLinearMath' <<<"$libraries"); then
    printf 'FAIL %s loads:\n%s\n' "$(basename "$program")" "$drawing"
    failed=1
  else
    echo "ok $(basename "$program")"
  fi
done
exit $failed
