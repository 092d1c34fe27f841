# Cross-build recipes of the photo-format libraries: libde265 and dav1d under
# libheif (HEIC and AVIF), brotli and highway under libjxl (JPEG XL).
# Sourced by scripts/setup, whose helpers (debian_source, logged, cross_cmake,
# say, fail, $cache, $root) they use. Only the decoders' libraries are built:
# no tools, tests or examples.

# A meson cross file for the same toolchain as scripts/mingw-i686.cmake.
meson_cross_file() {
  local file="$cache/mingw-i686.meson"
  cat >"$file" <<'EOF'
[binaries]
c = 'i686-w64-mingw32-gcc-posix'
cpp = 'i686-w64-mingw32-g++-posix'
ar = 'i686-w64-mingw32-ar'
strip = 'i686-w64-mingw32-strip'
windres = 'i686-w64-mingw32-windres'
nasm = 'nasm'

[host_machine]
system = 'windows'
cpu_family = 'x86'
cpu = 'i686'
endian = 'little'
EOF
  echo "$file"
}

# dav1d decodes AV1 on the caller's thread when configured with one thread.
build_dav1d() {
  local prefix="$cache/mingw"
  if [ -f "$prefix/lib/libdav1d.a" ]; then say "dav1d: built"; return; fi
  say "dav1d: fetching and cross-building"
  local src="$cache/src/dav1d"
  debian_source dav1d "$src"
  : >"$cache/dav1d.log"
  logged dav1d meson setup "$src/build" "$src" --cross-file "$(meson_cross_file)" \
    --buildtype=release --default-library=static --prefix="$prefix" --libdir=lib \
    -Denable_tools=false -Denable_tests=false -Denable_examples=false -Dlogging=false
  logged dav1d ninja -C "$src/build" -j2 install
  rm -rf "$src"
}

# libde265's Win32 port locks with kernel mutexes, a round trip to the Wine
# server each: on winpthreads (user-mode locks) it decodes about four times
# faster under Wine with the same output.
build_libde265() {
  local prefix="$cache/mingw"
  if [ -f "$prefix/lib/libde265.a" ]; then say "libde265: built"; return; fi
  say "libde265: fetching and cross-building (on winpthreads)"
  local src="$cache/src/de265"
  debian_source libde265 "$src"
  sed -i 's/^#ifndef _WIN32$/#if !defined(_WIN32) || defined(__MINGW32__)/' \
    "$src/libde265/threads.h" "$src/libde265/threads.cc"
  grep -q '__MINGW32__' "$src/libde265/threads.h" || fail "libde265: threads.h guard not found"
  : >"$cache/libde265.log"
  logged libde265 cross_cmake -S "$src" -B "$src/build" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF \
    -DCMAKE_C_FLAGS="-DLIBDE265_STATIC_BUILD" -DCMAKE_CXX_FLAGS="-DLIBDE265_STATIC_BUILD"
  logged libde265 cmake --build "$src/build" --target install -j2
  rm -rf "$src"
}

# libheif reads HEIC through libde265 and AVIF through dav1d; no encoders.
build_libheif() {
  local prefix="$cache/mingw"
  if [ -f "$prefix/lib/libheif.a" ]; then say "libheif: built"; return; fi
  say "libheif: fetching and cross-building"
  local src="$cache/src/heif"
  debian_source libheif "$src"
  : >"$cache/libheif.log"
  logged libheif cross_cmake -S "$src" -B "$src/build" -DBUILD_SHARED_LIBS=OFF \
    -DLIBDE265_INCLUDE_DIR="$prefix/include" -DLIBDE265_LIBRARY="$prefix/lib/libde265.a" \
    -DDAV1D_INCLUDE_DIR="$prefix/include" -DDAV1D_LIBRARY="$prefix/lib/libdav1d.a" \
    -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF \
    -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_JPEG_DECODER=OFF -DWITH_JPEG_ENCODER=OFF \
    -DWITH_EXAMPLES=OFF -DWITH_GDK_PIXBUF=OFF -DENABLE_PLUGIN_LOADING=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_C_FLAGS="-DLIBDE265_STATIC_BUILD -DLIBHEIF_STATIC_BUILD" \
    -DCMAKE_CXX_FLAGS="-DLIBDE265_STATIC_BUILD -DLIBHEIF_STATIC_BUILD"
  grep -q 'libde265 (HEIC decoder): found' "$cache/libheif.log" || fail "libheif: libde265 not found"
  grep -q 'Dav1d (AVIF decoder): found' "$cache/libheif.log" || fail "libheif: dav1d not found"
  logged libheif cmake --build "$src/build" --target heif -j2
  mkdir -p "$prefix/include/libheif"
  cp "$src/build/libheif/libheif.a" "$prefix/lib/"
  cp "$src/libheif/heif.h" "$src/build/libheif/heif_version.h" "$prefix/include/libheif/"
  rm -rf "$src"
}

# brotli as its static archives alone: libjxl's FindBrotli takes the import
# libraries whenever they exist.
build_brotli() {
  local prefix="$cache/mingw"
  if [ -f "$prefix/lib/libbrotlidec-static.a" ]; then say "brotli: built"; return; fi
  say "brotli: fetching and cross-building"
  local src="$cache/src/brotli"
  debian_source brotli "$src"
  : >"$cache/brotli.log"
  logged brotli cross_cmake -S "$src" -B "$src/build" -DBROTLI_DISABLE_TESTS=ON
  # libjxl's configure step wants the encoder's library too; nothing links it.
  logged brotli cmake --build "$src/build" --target brotlidec-static brotlicommon-static brotlienc-static -j2
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$src"/build/libbrotli{common,dec,enc}-static.a "$prefix/lib/"
  cp -r "$src/c/include/brotli" "$prefix/include/"
  rm -rf "$src"
}

build_highway() {
  local prefix="$cache/mingw"
  if [ -f "$prefix/lib/libhwy.a" ]; then say "highway: built"; return; fi
  say "highway: fetching and cross-building"
  local src="$cache/src/highway"
  debian_source highway "$src"
  : >"$cache/highway.log"
  logged highway cross_cmake -S "$src" -B "$src/build" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_CONTRIB=OFF -DHWY_ENABLE_INSTALL=ON
  logged highway cmake --build "$src/build" --target install -j2
  rm -rf "$src"
}

# libjxl's decoder and its thread runner alone. Debian's source has no
# third_party/ sources: brotli, highway and lcms2 are found outside it. Its
# configure step insists on lcms2 though the decoder never uses it, so lcms2's
# headers are given and its library is never built. The static defines keep
# the objects from being marked dllexport (a plug-in would re-export them).
build_libjxl() {
  local prefix="$cache/mingw"
  if [ -f "$prefix/lib/libjxl_dec.a" ]; then say "libjxl: built"; return; fi
  say "libjxl: fetching and cross-building (decoder only)"
  local src="$cache/src/jxl" lcms="$cache/src/lcms2"
  debian_source jpeg-xl "$src"
  debian_source lcms2 "$lcms"
  : >"$cache/libjxl.log"
  local static="-DJXL_STATIC_DEFINE -DJXL_THREADS_STATIC_DEFINE" feature off=()
  for feature in TOOLS DEVTOOLS FUZZERS DOXYGEN MANPAGES BENCHMARK EXAMPLES JNI SJPEG OPENEXR SKCMS \
                 VIEWERS TCMALLOC PLUGINS; do
    off+=("-DJPEGXL_ENABLE_$feature=OFF")
  done
  logged libjxl cross_cmake -S "$src" -B "$src/build" "${off[@]}" -DBUILD_TESTING=OFF \
    -DJPEGXL_WARNINGS_AS_ERRORS=OFF -DHWY_INCLUDE_DIR="$prefix/include" -DHWY_LIBRARY="$prefix/lib/libhwy.a" \
    -DJPEGXL_FORCE_SYSTEM_BROTLI=ON -DJPEGXL_FORCE_SYSTEM_HWY=ON -DJPEGXL_FORCE_SYSTEM_LCMS2=ON \
    -DJPEGXL_BUNDLE_LIBPNG=OFF -DJPEGXL_BUNDLE_SKCMS=OFF \
    -DBROTLICOMMON_LIBRARY="$prefix/lib/libbrotlicommon-static.a" \
    -DBROTLIDEC_LIBRARY="$prefix/lib/libbrotlidec-static.a" \
    -DBROTLIENC_LIBRARY="$prefix/lib/libbrotlienc-static.a" -DBROTLI_INCLUDE_DIR="$prefix/include" \
    -DLCMS2_INCLUDE_DIR="$lcms/include" -DLCMS2_LIBRARY=lcms2 \
    -DCMAKE_C_FLAGS="$static" -DCMAKE_CXX_FLAGS="$static"
  logged libjxl cmake --build "$src/build" --target jxl_dec-static jxl_threads-static -j2
  mkdir -p "$prefix/lib" "$prefix/include/jxl"
  cp "$src/build/lib/libjxl_dec.a" "$src/build/lib/libjxl_threads.a" "$prefix/lib/"
  cp "$src"/lib/include/jxl/*.h "$src"/build/lib/include/jxl/*.h "$prefix/include/jxl/"
  rm -rf "$src" "$lcms"
}
