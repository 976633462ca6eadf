#!/bin/sh
# pensiro as installed by the package: the program lives in /usr/lib/orvello, which users
# cannot write, so each user's PENSIRO.INI lives in their own configuration folder.
if [ -z "${PENSIRO_INI:-}" ]; then
  dir=${XDG_CONFIG_HOME:-$HOME/.config}/orvello
  mkdir -p "$dir" && PENSIRO_INI=$dir/PENSIRO.INI && export PENSIRO_INI
fi
exec /usr/lib/orvello/pensiro "$@"
