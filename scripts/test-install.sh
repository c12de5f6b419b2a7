#!/usr/bin/env bash
# The package as a user meets it. For a static and a shared build (build-package/, build-shared/,
# configured without tests and benchmarks, kept between runs):
#   - installs into a temporary prefix and looks at what arrived; every installed header compiles;
#   - builds examples/ against the prefix (CMAKE_PREFIX_PATH only) and the code-built example
#     with pkg-config, runs them headless and checks what they show;
#   - shared: the libraries' version and exports (the public API, not the SDL platform);
#   - static: the Debian package, its fields and its contents.
#
#   test-install.sh        JOBS=N: build jobs (2)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
# The examples' windows at 96 pixels per inch, whatever the shell says.
unset KT_SCALE KT_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "test-install: $*" >&2
    exit 1
}
step() { echo "test-install: $*"; }

# What the examples print after their scripted clicks (examples/*.cpp).
expected_code_form="left click on switch 1 of the panel: 10A0
right click on switch 3 of the panel: 1090
left click on the switch: 5"
expected_file_form="left click on switch 6 of the panel: 3F0C72
right click on the switch: 6"

# build DIR [cmake arguments]: a user's build, which must need neither GoogleTest nor Benchmark.
build() {
    local dir=$1
    shift
    # The package's flags (cmake/Release.cmake).
    cmake -C cmake/Release.cmake -S . -B "$dir" --no-warn-unused-cli \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
        "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" >/dev/null
}

# check_tree PREFIX: the files a user looks for, none of the platforms' private headers, and every
# header compiling on its own terms.
check_tree() {
    local prefix=$1 f
    for f in include/kt/Export.h include/kt/forms/Forms.h include/kt/ktswitch/ktRotarySwitch.h \
        include/kt/platform/headless/HeadlessPlatform.h bin/formconv bin/switch-render \
        bin/form-render; do
        [ -e "$prefix/$f" ] || fail "$prefix/$f is missing"
    done
    [ -n "$(find "$prefix" -path '*/cmake/ktRotarySwitch/ktRotarySwitchConfigVersion.cmake')" ] ||
        fail "no CMake package in $prefix"
    for d in sdl x11 wayland xshared xkb; do
        [ ! -e "$prefix/include/kt/platform/$d" ] || fail "the platform's private headers ($d/) are installed"
    done
    (cd "$prefix/include" && find kt -name '*.h' | sort | sed 's/.*/#include <&>/') >"$work/all.cpp"
    g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$prefix/include" "$work/all.cpp" ||
        fail "the installed headers do not compile"
}

# check_examples BIN_DIR PREFIX LABEL: both examples, headless; the window read from the form
# file must look exactly as the installed form-render draws that file.
check_examples() {
    local bin=$1 prefix=$2 label=$3
    export KT_PLATFORM=headless
    [ "$("$bin/switches-in-code" --check --screenshot "$work/code.png")" = "$expected_code_form" ] ||
        fail "$label: switches-in-code showed something else"
    [ "$(identify -format %wx%h "$work/code.png")" = 300x140 ] ||
        fail "$label: switches-in-code saved no 300x140 window"
    [ "$("$bin/form-from-file" --check)" = "$expected_file_form" ] ||
        fail "$label: form-from-file showed something else"
    echo "neither text form nor stream" >"$work/bad.dfm"
    [ "$("$bin/form-from-file" "$work/bad.dfm" 2>&1)" = \
        "form-from-file: $work/bad.dfm is not a form file" ] ||
        fail "$label: form-from-file took a file that is no form"
    "$bin/form-from-file" examples/SwitchForm.dfm --screenshot "$work/file.png"
    "$prefix/bin/form-render" examples/SwitchForm.dfm --output "$work/rendered.png"
    [ "$(compare -metric AE "$work/file.png" "$work/rendered.png" null: 2>&1)" = 0 ] ||
        fail "$label: form-from-file does not show the form as form-render draws it"
    unset KT_PLATFORM
}

for flavour in static shared; do
    if [ $flavour = static ]; then
        dir=build-package
        build $dir
    else
        dir=build-shared
        build $dir -DBUILD_SHARED_LIBS=ON
    fi
    prefix=$work/$flavour
    step "$flavour: installing into a temporary prefix"
    cmake --install $dir --prefix "$prefix" >/dev/null
    check_tree "$prefix"
    pcdir=$(dirname "$(find "$prefix" -name ktrotaryswitch.pc)")
    libdir=$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir ktrotaryswitch)

    step "$flavour: the examples, built with CMake"
    cmake -S examples -B "$work/examples-$flavour" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/examples-$flavour" -j "$jobs" >/dev/null
    check_examples "$work/examples-$flavour" "$prefix" "$flavour, CMake"

    step "$flavour: the code-built example with pkg-config"
    mkdir -p "$work/pc-$flavour"
    # shellcheck disable=SC2046
    g++ -std=c++20 -Iexamples examples/switches-in-code.cpp -o "$work/pc-$flavour/switches-in-code" \
        $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs ktrotaryswitch)
    [ "$(LD_LIBRARY_PATH=$libdir KT_PLATFORM=headless "$work/pc-$flavour/switches-in-code" --check)" = \
        "$expected_code_form" ] || fail "$flavour, pkg-config: switches-in-code showed something else"

    if [ $flavour = shared ]; then
        step "shared: versions, links and exports"
        for lib in kt_sysutils kt_graphics kt_classes kt_platform_base kt_platform_headless \
            kt_platform_x11 kt_platform_sdl kt_platform kt_controls kt_forms ktswitch; do
            [ -f "$libdir/lib$lib.so.1.0.0" ] || fail "no lib$lib.so.1.0.0"
            # Through a variable: grep -q leaving early would fail the pipe (pipefail).
            grep -q "SONAME.*\[lib$lib.so.1\]" <<<"$(readelf -d "$libdir/lib$lib.so")" ||
                fail "lib$lib.so has no SONAME lib$lib.so.1"
            nm -DC --defined-only "$libdir/lib$lib.so" >"$work/$lib.syms"
            # Of a platform's own classes only its Open, which Platform::Select calls.
            ! grep -E 'kt::(detail::|Sdl|X11|Xcb)' "$work/$lib.syms" |
                grep -vE 'kt::(Sdl|X11)Platform::Open\(\)' || fail "lib$lib.so exports internals"
        done
        grep -qF "kt::Platform::Select()" "$work/kt_platform.syms" ||
            fail "libkt_platform.so lacks kt::Platform::Select()"
        for symbol in "kt::HeadlessPlatform::Click(" "typeinfo for kt::HeadlessPlatform"; do
            grep -qF "$symbol" "$work/kt_platform_headless.syms" ||
                fail "libkt_platform_headless.so lacks $symbol"
        done
        for symbol in "kt::TForm::TForm(" "kt::Application" "kt::RunProgram(" "kt::TEdit::"; do
            grep -qF "$symbol" "$work/kt_forms.syms" || fail "libkt_forms.so lacks $symbol"
        done
        for symbol in "kt::TktRotarySwitchPanel::SetSetting(" "kt::RegisterRotarySwitchClasses()" \
            "kt::DrawPanelFrame(" "vtable for kt::TktRotarySwitch"; do
            grep -qF "$symbol" "$work/ktswitch.syms" || fail "libktswitch.so lacks $symbol"
        done
        # Emitted where it is used (the class has no key function), visible in each.
        for lib in kt_graphics kt_classes kt_platform kt_controls kt_forms ktswitch; do
            grep -qF "typeinfo for kt::Exception" "$work/$lib.syms" ||
                fail "lib$lib.so hides the type of kt::Exception"
        done
        for program in "$work/examples-shared/switches-in-code" "$work/examples-shared/form-from-file" \
            "$prefix/bin/form-render"; do
            grep -q "libkt_forms.so.1 => $prefix/" <<<"$(ldd "$program")" ||
                fail "$program does not use the installed shared libraries"
        done
    else
        step "static: the Debian package"
        (cd $dir && cpack -G DEB >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
        deb=$dir/libktrotaryswitch-dev_1.0.0_amd64.deb
        [ -f $deb ] || fail "cpack made no $deb"
        [ "$(dpkg-deb -f $deb Package Version)" = "Package: libktrotaryswitch-dev
Version: 1.0.0" ] || fail "wrong name or version: $(dpkg-deb -f $deb Package Version)"
        depends=$(dpkg-deb -f $deb Depends)
        for p in libxcb1-dev libxcb-shm0-dev libwayland-dev libfreetype-dev libpng-dev libfontconfig1 libxkbcommon-x11-0; do
            [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends lacks $p: $depends"
        done
        dpkg-deb -c $deb | awk '{ print $NF }' >"$work/contents"
        multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
        for f in ./usr/include/kt/forms/Forms.h ./usr/include/kt/ktswitch/ktRotarySwitch.h \
            ./usr/lib/$multiarch/libkt_forms.a ./usr/lib/$multiarch/libktswitch.a \
            ./usr/lib/$multiarch/cmake/ktRotarySwitch/ktRotarySwitchConfig.cmake \
            ./usr/lib/$multiarch/pkgconfig/ktrotaryswitch.pc ./usr/bin/formconv \
            ./usr/bin/switch-render ./usr/bin/form-render; do
            grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
        done
        ! grep -E '\.so|/(sdl|x11|wayland|xshared|xkb)/|LateLibrary' "$work/contents" ||
            fail "the package holds shared libraries or the platforms' private headers"
        dpkg-deb -x $deb "$work/deb"
        grep -qx 'prefix=/usr' "$work/deb/usr/lib/$multiarch/pkgconfig/ktrotaryswitch.pc" ||
            fail "the package's ktrotaryswitch.pc is not for /usr"
    fi
done
step "all passed"
