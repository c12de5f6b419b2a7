#!/usr/bin/env bash
# The package as a user meets it. For a static and a shared build (build-package/, build-shared/,
# configured without tests and benchmarks, kept between runs):
#   - installs into a temporary prefix and looks at what arrived; every installed header compiles;
#   - builds examples/ against the prefix (CMAKE_PREFIX_PATH only, no C++ standard of their own)
#     and the code-built example with pkg-config, runs them headless and checks what they show;
#   - shared: the libraries' version and exports (the public API, not the SDL platform).
# Then the Debian packages (scripts/package.sh): their names, fields and contents, lintian
# without errors, apt's simulated install, and the examples (the Qt ones too, where the build had
# Qt 6) built against them, unpacked, with the shared libraries and with the static ones.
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

# The version, from where the build takes it.
version=$(sed -n 's/^#define KT_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' src/kt/Version.h |
    paste -sd.)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no version in src/kt/Version.h: $version"
soversion=${version%%.*}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# The tools' manual pages, as many as there are.
shopt -s nullglob
man_pages=(docs/man/*.1)
shopt -u nullglob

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
    for f in "${man_pages[@]}"; do
        [ -n "$(find "$prefix/share/man/man1" -name "$(basename "$f")*")" ] ||
            fail "the manual page $f is not installed"
    done
    # The Qt widgets' headers need Qt's: check_qt compiles them.
    (cd "$prefix/include" && find kt -name '*.h' -not -path 'kt/qt/*' -not -path 'kt/gtk/*' | sort |
        sed 's/.*/#include <&>/') >"$work/all.cpp"
    g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$prefix/include" "$work/all.cpp" ||
        fail "the installed headers do not compile"
    printf '#include <kt/Version.h>\n#include <cstdio>\nint main() { std::puts(kt::VersionText); }\n' \
        >"$work/version.cpp"
    g++ -std=c++20 -I"$prefix/include" "$work/version.cpp" -o "$work/version"
    [ "$("$work/version")" = "$version" ] || fail "kt/Version.h says $("$work/version"), not $version"
}

# check_examples BIN_DIR PREFIX LABEL: the examples, headless; the window read from the form
# file, and the one compiled in from it, must look exactly as the installed form-render draws
# that file.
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
    [ "$("$bin/form-compiled-in" --check)" = "$expected_file_form" ] ||
        fail "$label: form-compiled-in showed something else"
    "$bin/form-compiled-in" --screenshot "$work/compiled.png"
    [ "$(compare -metric AE "$work/compiled.png" "$work/rendered.png" null: 2>&1)" = 0 ] ||
        fail "$label: form-compiled-in does not show the form as form-render draws it"
    unset KT_PLATFORM
}

# check_qt PREFIX LABEL [cmake arguments]: where the package has the Qt widgets, their headers
# compile with Qt's, and the Qt example builds with CMake (COMPONENTS qt) and with pkg-config,
# and shows what the code-built example of ours shows after the same clicks; the Designer plugin
# is where Qt looks and finds its libraries. With cmake arguments (the unpacked Debian packages,
# whose .pc files name /usr), CMake alone.
check_qt() {
    local prefix=$1 label=$2 pcdir
    shift 2
    [ -e "$prefix/include/kt/qt/KtRotarySwitch.h" ] || {
        step "$label: no Qt widgets in the package (built without Qt 6)"
        return
    }
    pcdir=$(dirname "$(find "$prefix" -name ktrotaryswitch-qt.pc)")
    [ -n "$(find "$prefix" -name 'ktRotarySwitch-qt.cmake')" ] || fail "$label: no CMake component qt"
    local programs=("$work/qt-examples-$label/qt-switches")
    if [ $# -eq 0 ]; then
        step "$label: the Qt widgets, built with CMake and with pkg-config"
        printf '#include <kt/qt/KtRotarySwitch.h>\n#include <kt/qt/KtRotarySwitchPanel.h>\n' >"$work/qt.cpp"
        # shellcheck disable=SC2046
        g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only "$work/qt.cpp" \
            $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags ktrotaryswitch-qt) ||
            fail "$label: the Qt widgets' headers do not compile"
        mkdir -p "$work/qt-pc-$label"
        # shellcheck disable=SC2046
        g++ -std=c++20 examples/qt/qt-switches.cpp -o "$work/qt-pc-$label/qt-switches" \
            $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs ktrotaryswitch-qt)
        programs+=("$work/qt-pc-$label/qt-switches")
    else
        step "$label: the Qt widgets, built with CMake"
    fi
    cmake -S examples/qt -B "$work/qt-examples-$label" -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
    cmake --build "$work/qt-examples-$label" -j "$jobs" >/dev/null
    local plugin
    plugin=$(find "$prefix" -path '*/qt6/plugins/designer/libktrotaryswitch_designer.so')
    [ -n "$plugin" ] || fail "$label: no Qt Designer plugin under Qt's plugin folder"
    ! grep -q "not found" <<<"$(LD_LIBRARY_PATH=$(dirname "$pcdir") ldd "$plugin")" ||
        fail "$label: the Designer plugin misses a library"
    local program
    for program in "${programs[@]}"; do
        [ "$(LD_LIBRARY_PATH=$(dirname "$pcdir") QT_QPA_PLATFORM=offscreen "$program" --check 2>/dev/null)" = \
            "$expected_code_form" ] || fail "$label: $program showed something else"
    done
}

# check_gtk PREFIX LABEL: where the package has the GTK widgets, their header compiles as C and
# as C++ with GTK's, and the GTK examples build with CMake (COMPONENTS gtk) and with pkg-config
# and show, on a private display, what the code-built example of ours shows after the same turns.
check_gtk() {
    local prefix=$1 label=$2 pcdir program
    [ -e "$prefix/include/kt/gtk/kt-rotary-switch.h" ] || {
        step "$label: no GTK widgets in the package (built without GTK 4)"
        return
    }
    pcdir=$(dirname "$(find "$prefix" -name ktrotaryswitch-gtk.pc)")
    [ -n "$(find "$prefix" -name 'ktRotarySwitch-gtk.cmake')" ] || fail "$label: no CMake component gtk"
    step "$label: the GTK widgets, built with CMake and with pkg-config"
    printf '#include <kt/gtk/kt-rotary-switch.h>\nint main(void) { return !KT_TYPE_ROTARY_SWITCH; }\n' \
        >"$work/gtk.c"
    cp "$work/gtk.c" "$work/gtk.cpp"
    # shellcheck disable=SC2046
    gcc -std=c11 -Wall -Wextra -Werror -fsyntax-only "$work/gtk.c" \
        $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags ktrotaryswitch-gtk) ||
        fail "$label: the GTK widgets' header does not compile as C"
    # shellcheck disable=SC2046
    g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only "$work/gtk.cpp" \
        $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags ktrotaryswitch-gtk) ||
        fail "$label: the GTK widgets' header does not compile as C++"
    cmake -S examples/gtk -B "$work/gtk-examples-$label" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/gtk-examples-$label" -j "$jobs" >/dev/null
    mkdir -p "$work/gtk-pc-$label"
    # shellcheck disable=SC2046
    gcc examples/gtk/gtk-switches.c -o "$work/gtk-pc-$label/gtk-switches" \
        $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs ktrotaryswitch-gtk)
    for program in "$work/gtk-examples-$label/gtk-switches" "$work/gtk-pc-$label/gtk-switches"; do
        [ "$(LD_LIBRARY_PATH=$(dirname "$pcdir") ./scripts/under-display.sh "$program" --check 2>/dev/null)" = \
            "$expected_code_form" ] || fail "$label: $program showed something else"
    done
}

# check_fltk PREFIX LABEL: the same for the FLTK widgets (COMPONENTS fltk, ktrotaryswitch-fltk);
# their --check needs no display.
check_fltk() {
    local prefix=$1 label=$2 pcdir program
    [ -e "$prefix/include/kt/fltk/Fl_Kt_Rotary_Switch.H" ] || {
        step "$label: no FLTK widgets in the package (built without FLTK)"
        return
    }
    pcdir=$(dirname "$(find "$prefix" -name ktrotaryswitch-fltk.pc)")
    [ -n "$(find "$prefix" -name 'ktRotarySwitch-fltk.cmake')" ] || fail "$label: no CMake component fltk"
    step "$label: the FLTK widgets, built with CMake and with pkg-config"
    cmake -S examples/fltk -B "$work/fltk-examples-$label" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/fltk-examples-$label" -j "$jobs" >/dev/null
    mkdir -p "$work/fltk-pc-$label"
    # shellcheck disable=SC2046
    g++ -std=c++20 -Wall -Wextra -Werror examples/fltk/fltk-switches.cpp \
        -o "$work/fltk-pc-$label/fltk-switches" \
        $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs ktrotaryswitch-fltk)
    for program in "$work/fltk-examples-$label/fltk-switches" "$work/fltk-pc-$label/fltk-switches"; do
        [ "$(LD_LIBRARY_PATH=$(dirname "$pcdir") "$program" --check 2>/dev/null)" = \
            "$expected_code_form" ] || fail "$label: $program showed something else"
    done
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
    check_qt "$prefix" $flavour
    check_gtk "$prefix" $flavour
    check_fltk "$prefix" $flavour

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
            kt_platform_x11 kt_platform_sdl kt_platform kt_controls kt_forms ktswitch kt_hosted; do
            [ -f "$libdir/lib$lib.so.$version" ] || fail "no lib$lib.so.$version"
            # Through a variable: grep -q leaving early would fail the pipe (pipefail).
            grep -q "SONAME.*\[lib$lib.so.$soversion\]" <<<"$(readelf -d "$libdir/lib$lib.so")" ||
                fail "lib$lib.so has no SONAME lib$lib.so.$soversion"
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
        # What the toolkits' widget libraries derive from and call.
        for symbol in "kt::HostedPanel::Write(" "vtable for kt::ToolkitHost" \
            "typeinfo for kt::HostSurface" "kt::HostScale::Scaled("; do
            grep -qF "$symbol" "$work/kt_hosted.syms" || fail "libkt_hosted.so lacks $symbol"
        done
        # Emitted where it is used (the class has no key function), visible in each.
        for lib in kt_graphics kt_classes kt_platform kt_controls kt_forms ktswitch; do
            grep -qF "typeinfo for kt::Exception" "$work/$lib.syms" ||
                fail "lib$lib.so hides the type of kt::Exception"
        done
        for program in "$work/examples-shared/switches-in-code" "$work/examples-shared/form-from-file" \
            "$prefix/bin/form-render"; do
            grep -q "libkt_forms.so.$soversion => $prefix/" <<<"$(ldd "$program")" ||
                fail "$program does not use the installed shared libraries"
        done
    fi
done

step "the Debian packages"
JOBS=$jobs ./scripts/package.sh >"$work/package.log" 2>&1 || fail "package.sh: $(cat "$work/package.log")"
revision=$(sed -n '1s/^ktrotaryswitch ([0-9.]*-\([0-9]*\)) .*/\1/p' cmake/debian/changelog)
debversion=$version-$revision
runtime=libktrotaryswitch$soversion dev=libktrotaryswitch-dev tools=ktrotaryswitch-tools
packages=($runtime $dev $tools)
# The Qt widgets' packages, where the build had Qt 6 (and Qt Designer's plugin module).
qt=libktrotaryswitch-qt$soversion qtdev=libktrotaryswitch-qt-dev designer=ktrotaryswitch-designer-plugin
with_qt=""
if [ -e "$work/shared/include/kt/qt/KtRotarySwitch.h" ]; then
    with_qt=1
    packages+=($qt $qtdev $designer)
fi
for p in "${packages[@]}"; do
    deb=out/${p}_${debversion}_amd64.deb
    [ -f "$deb" ] || fail "package.sh made no $deb"
    [ "$(dpkg-deb -f "$deb" Package Version)" = "Package: $p
Version: $debversion" ] || fail "$deb: wrong name or version: $(dpkg-deb -f "$deb" Package Version)"
    dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/$p.contents"
    for f in copyright changelog.Debian.gz; do
        grep -qxF "./usr/share/doc/$p/$f" "$work/$p.contents" || fail "$deb lacks /usr/share/doc/$p/$f"
    done
    dpkg-deb -x "$deb" "$work/root"
done
# depends PACKAGE WANTED...: the package's Depends name each of WANTED.
depends() {
    local deb=out/${1}_${debversion}_amd64.deb p
    local field
    field=$(dpkg-deb -f "$deb" Depends)
    shift
    for p in "$@"; do
        [[ ", $field," == *", $p"[\ ,]* ]] || fail "$deb: Depends lacks $p: $field"
    done
}
depends $runtime libfontconfig1 libxkbcommon-x11-0 libxcb1 libwayland-client0 \
    libfreetype6 libpng16-16
depends $dev $runtime $tools libxcb1-dev libxcb-shm0-dev libfreetype-dev libpng-dev
depends $tools $runtime
grep -qF "$runtime (>= $debversion)" <<<"$(dpkg-deb --ctrl-tarfile out/${runtime}_${debversion}_amd64.deb |
    tar -xO ./shlibs)" || fail "$runtime has no shlibs file"
if [ -n "$with_qt" ]; then
    depends $qt $runtime libqt6widgets6
    depends $qtdev $qt $dev qt6-base-dev
    depends $designer $qt libqt6widgets6
    grep -qF "$qt (>= $debversion)" <<<"$(dpkg-deb --ctrl-tarfile out/${qt}_${debversion}_amd64.deb |
        tar -xO ./shlibs)" || fail "$qt has no shlibs file"
fi
# contains PACKAGE PATTERN...: each extended regular expression matches a path in the package.
contains() {
    local p=$1 pattern
    shift
    for pattern in "$@"; do
        grep -qE "^\./$pattern\$" "$work/$p.contents" || fail "$p lacks $pattern"
    done
}
lib=usr/lib/$multiarch
contains $runtime "$lib/libkt_forms\.so\.$soversion" "$lib/libktswitch\.so\.$version" \
    "$lib/libkt_hosted\.so\.$soversion"
contains $dev usr/include/kt/Version.h usr/include/kt/ktswitch/ktRotarySwitch.h "$lib/libktswitch\.a" \
    usr/include/kt/hosted/HostedPanel.h "$lib/libkt_hosted\.a" \
    "$lib/libktswitch\.so" "$lib/cmake/ktRotarySwitch/ktRotarySwitch(Shared|Static)Targets\.cmake" \
    "$lib/cmake/ktRotarySwitch/KtFormResources\.cmake" "$lib/pkgconfig/ktrotaryswitch\.pc" \
    usr/share/doc/$dev/docs/using\.md usr/share/doc/$dev/examples/CMakeLists\.txt \
    usr/share/doc/$dev/changelog\.gz
contains $tools usr/bin/formconv usr/bin/switch-render usr/bin/form-render
if [ -n "$with_qt" ]; then
    contains $qt "$lib/libkt_qt\.so\.$soversion" "$lib/libkt_qt\.so\.$version"
    contains $qtdev usr/include/kt/qt/KtRotarySwitch.h usr/include/kt/qt/KtRotarySwitchPanel.h \
        "$lib/libkt_qt\.so" "$lib/libkt_qt\.a" "$lib/pkgconfig/ktrotaryswitch-qt\.pc" \
        "$lib/cmake/ktRotarySwitch/ktRotarySwitch-qt\.cmake" \
        "$lib/cmake/ktRotarySwitch/ktRotarySwitchQt(Shared|Static)Targets\.cmake"
    contains $designer "$lib/qt6/plugins/designer/libktrotaryswitch_designer\.so"
    ! grep -E '\.(a|h)$|\.so$' "$work/$qt.contents" || fail "$qt holds development files"
    ! grep -E 'kt/qt/|libkt_qt|designer' "$work/$runtime.contents" "$work/$dev.contents" ||
        fail "the Qt widgets outside their own packages"
    ! grep -E '\.so\.' "$work/$qtdev.contents" "$work/$designer.contents" ||
        fail "shared libraries outside $qt"
fi
for f in "${man_pages[@]}"; do
    contains $tools "usr/share/man/man1/$(basename "$f")\.gz"
done
! grep -E '\.(a|h)$|\.so$' "$work/$runtime.contents" || fail "$runtime holds development files"
! grep -E '\.so\.' "$work/$dev.contents" "$work/$tools.contents" || fail "shared libraries outside $runtime"
! grep -E '/(sdl|x11|wayland|xshared|xkb)/|LateLibrary' "$work/$dev.contents" ||
    fail "$dev holds the platforms' private headers"
for f in "$work/root/usr/bin/"* "$work/root/$lib/"*.so.*.* "$work/root/$lib/qt6/plugins/designer/"*.so; do
    [ -e "$f" ] || continue
    ! grep -q "R\(UN\)\?PATH" <<<"$(readelf -d "$f")" || fail "$f has a library search path of its own"
done
grep -qx 'prefix=/usr' "$work/root/$lib/pkgconfig/ktrotaryswitch.pc" ||
    fail "the package's ktrotaryswitch.pc is not for /usr"
debs=()
for p in "${packages[@]}"; do
    debs+=("./out/${p}_${debversion}_amd64.deb")
done
lintian --fail-on error "${debs[@]}" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
grep -E '^W:' "$work/lintian.log" | sed 's/^/test-install: lintian warns: /' || true
# What apt would do with them: every dependency found (a simulation, nothing installed).
apt-get -s install "${debs[@]}" >"$work/apt.log" 2>&1 ||
    fail "apt cannot install the packages: $(cat "$work/apt.log")"

# The examples against the unpacked packages, as after apt install: the system's loader finds
# the libraries (formconv too, which kt_add_form_resources runs at build time).
export LD_LIBRARY_PATH=$work/root/$lib
for kind in shared static; do
    step "the Debian packages: the examples with the $kind libraries"
    static_libs=OFF
    [ $kind = static ] && static_libs=ON
    cmake -S examples -B "$work/examples-deb-$kind" -DCMAKE_PREFIX_PATH="$work/root/usr" \
        -DktRotarySwitch_USE_STATIC_LIBS=$static_libs >/dev/null
    cmake --build "$work/examples-deb-$kind" -j "$jobs" >/dev/null
    linked=$(ldd "$work/examples-deb-$kind/form-compiled-in")
    if [ $kind = shared ]; then
        grep -q "libkt_forms.so.$soversion => $work/root/" <<<"$linked" ||
            fail "the examples do not use the packages' shared libraries"
    else
        ! grep -q "libkt_" <<<"$linked" || fail "the static examples use shared libraries"
    fi
    check_examples "$work/examples-deb-$kind" "$work/root/usr" "Debian packages, $kind"
    if [ -n "$with_qt" ]; then
        check_qt "$work/root/usr" "deb-$kind" -DktRotarySwitch_USE_STATIC_LIBS=$static_libs
        linked=$(ldd "$work/qt-examples-deb-$kind/qt-switches")
        if [ $kind = shared ]; then
            grep -q "libkt_qt.so.$soversion => $work/root/" <<<"$linked" ||
                fail "the Qt example does not use the package's libkt_qt"
        else
            ! grep -q "libkt_" <<<"$linked" || fail "the static Qt example uses shared libraries"
        fi
    fi
done
unset LD_LIBRARY_PATH
step "all passed"
