#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, and any further ones named as arguments (the clang
# build's compiler). Quick when they are already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev
  libxxhash-dev libcpp-httplib-dev libsodium-dev libcurl4-openssl-dev
  libzip-dev libpng-dev libjpeg62-turbo-dev libsndfile1-dev libbox2d-dev libicu-dev
  libfreetype-dev libharfbuzz-dev fonts-dejavu-core fonts-dejavu-extra
  clang-format
  jq
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y "${missing[@]}"
fi
