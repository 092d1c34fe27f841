# Cross-build recipes of the photo-format libraries: libde265 and dav1d under
# libheif (HEIC and AVIF), brotli and highway under libjxl (JPEG XL). Sourced
# by scripts/setup: each build_<name> builds from "$src" into "$prefix", finds
# the libraries it uses in "$deps", and has its line in setup's libraries table.
# Only the decoders' libraries are built: no tools, tests or examples.

# libheif opens dav1d with its default thread count, one per processor the
# calling thread may run on, and closes it (joining them) before it returns
# the picture; scripts/patches/libheif-dav1d-frame-delay.patch sets them all
# to work on the one picture.
build_dav1d() {
  cat >"$src/mingw-i686.meson" <<'EOF'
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
  logged dav1d meson setup "$src/build" "$src" --cross-file "$src/mingw-i686.meson" \
    --buildtype=release --default-library=static --prefix="$prefix" --libdir=lib \
    -Denable_tools=false -Denable_tests=false -Denable_examples=false -Dlogging=false
  logged dav1d ninja -C "$src/build" -j2 install
}

# libde265's Win32 port locks with kernel mutexes, a round trip to the Wine
# server each: on winpthreads (user-mode locks) it decodes about four times
# faster under Wine with the same output.
build_libde265() {
  sed -i 's/^#ifndef _WIN32$/#if !defined(_WIN32) || defined(__MINGW32__)/' \
    "$src/libde265/threads.h" "$src/libde265/threads.cc"
  grep -q '__MINGW32__' "$src/libde265/threads.h" || fail "libde265: threads.h guard not found"
  logged libde265 cross_cmake -S "$src" -B "$src/build" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF \
    -DCMAKE_C_FLAGS="-DLIBDE265_STATIC_BUILD" -DCMAKE_CXX_FLAGS="-DLIBDE265_STATIC_BUILD"
  logged libde265 cmake --build "$src/build" --target install -j2
}

# libheif reads HEIC through libde265 and AVIF through dav1d; no encoders.
# Both must be found, or libheif builds without them and says so only here.
# Floating point in SSE2 registers, as x86-64 builds have it: the colour
# conversion then gives the pixels of Debian's own libheif exactly (x87's
# wider intermediates differ in a few pixels of a photo) and converts floats
# to integers without switching the x87 rounding mode, three times a pixel
# (with scripts/patches/libheif-ycbcr-to-rgb.patch, a fifth of the time).
build_libheif() {
  local flags="-DLIBDE265_STATIC_BUILD -DLIBHEIF_STATIC_BUILD -msse2 -mfpmath=sse"
  logged libheif cross_cmake -S "$src" -B "$src/build" -DBUILD_SHARED_LIBS=OFF \
    -DLIBDE265_INCLUDE_DIR="$deps/include" -DLIBDE265_LIBRARY="$deps/lib/libde265.a" \
    -DDAV1D_INCLUDE_DIR="$deps/include" -DDAV1D_LIBRARY="$deps/lib/libdav1d.a" \
    -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF \
    -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_JPEG_DECODER=OFF -DWITH_JPEG_ENCODER=OFF \
    -DWITH_EXAMPLES=OFF -DWITH_GDK_PIXBUF=OFF -DENABLE_PLUGIN_LOADING=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
  grep -q 'libde265 (HEIC decoder): found' "$cache/libheif.log" || fail "libheif: libde265 not found"
  grep -q 'Dav1d (AVIF decoder): found' "$cache/libheif.log" || fail "libheif: dav1d not found"
  logged libheif cmake --build "$src/build" --target heif -j2
  mkdir -p "$prefix/lib" "$prefix/include/libheif"
  cp "$src/build/libheif/libheif.a" "$prefix/lib/"
  cp "$src/libheif/heif.h" "$src/build/libheif/heif_version.h" "$prefix/include/libheif/"
}

# brotli as its static archives alone: libjxl's FindBrotli takes the import
# libraries whenever they exist. Its configure step wants the encoder's
# library too; nothing links it.
build_brotli() {
  logged brotli cross_cmake -S "$src" -B "$src/build" -DBROTLI_DISABLE_TESTS=ON
  logged brotli cmake --build "$src/build" --target brotlidec-static brotlicommon-static brotlienc-static -j2
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$src"/build/libbrotli{common,dec,enc}-static.a "$prefix/lib/"
  cp -r "$src/c/include/brotli" "$prefix/include/"
}

build_highway() {
  logged highway cross_cmake -S "$src" -B "$src/build" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_CONTRIB=OFF -DHWY_ENABLE_INSTALL=ON
  logged highway cmake --build "$src/build" --target install -j2
}

# lcms2's headers alone: libjxl's configure step insists on finding lcms2,
# though its decoder never uses it, so its library is never built.
build_lcms2() {
  mkdir -p "$prefix/include"
  cp "$src"/include/lcms2*.h "$prefix/include/"
}

# libjxl's decoder and its thread runner alone. Debian's source has no
# third_party/ sources: brotli, highway and lcms2 are found outside it. The
# static defines keep the objects from being marked dllexport (a plug-in would
# re-export them).
build_libjxl() {
  local static="-DJXL_STATIC_DEFINE -DJXL_THREADS_STATIC_DEFINE" feature off=()
  for feature in TOOLS DEVTOOLS FUZZERS DOXYGEN MANPAGES BENCHMARK EXAMPLES JNI SJPEG OPENEXR SKCMS \
                 VIEWERS TCMALLOC PLUGINS; do
    off+=("-DJPEGXL_ENABLE_$feature=OFF")
  done
  logged libjxl cross_cmake -S "$src" -B "$src/build" "${off[@]}" -DBUILD_TESTING=OFF \
    -DJPEGXL_WARNINGS_AS_ERRORS=OFF -DHWY_INCLUDE_DIR="$deps/include" -DHWY_LIBRARY="$deps/lib/libhwy.a" \
    -DJPEGXL_FORCE_SYSTEM_BROTLI=ON -DJPEGXL_FORCE_SYSTEM_HWY=ON -DJPEGXL_FORCE_SYSTEM_LCMS2=ON \
    -DJPEGXL_BUNDLE_LIBPNG=OFF -DJPEGXL_BUNDLE_SKCMS=OFF \
    -DBROTLICOMMON_LIBRARY="$deps/lib/libbrotlicommon-static.a" \
    -DBROTLIDEC_LIBRARY="$deps/lib/libbrotlidec-static.a" \
    -DBROTLIENC_LIBRARY="$deps/lib/libbrotlienc-static.a" -DBROTLI_INCLUDE_DIR="$deps/include" \
    -DLCMS2_INCLUDE_DIR="$deps/include" -DLCMS2_LIBRARY=lcms2 \
    -DCMAKE_C_FLAGS="$static" -DCMAKE_CXX_FLAGS="$static"
  logged libjxl cmake --build "$src/build" --target jxl_dec-static jxl_threads-static -j2
  mkdir -p "$prefix/lib" "$prefix/include/jxl"
  cp "$src/build/lib/libjxl_dec.a" "$src/build/lib/libjxl_threads.a" "$prefix/lib/"
  cp "$src"/lib/include/jxl/*.h "$src"/build/lib/include/jxl/*.h "$prefix/include/jxl/"
}
