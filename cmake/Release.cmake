# The flags of a release build as it is packaged, given to cmake as an initial cache:
#   cmake -C cmake/Release.cmake -S . -B DIR
# (scripts/package.sh for the Debian package, scripts/test-install.sh for the builds a user makes).
# FORCE: a build folder kept between runs gets them again, as -D would give them.
set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
# -O2 as Debian builds: GCC 12 at -O3 warns wrongly of overlapping copies in std::string.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(KT_BENCH OFF CACHE BOOL "" FORCE)
