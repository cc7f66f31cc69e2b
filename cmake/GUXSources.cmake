# Picks the library's sources for the platform being built. Every folder under src/ is
# portable unless it is a back end: `windows`, `wasapi`, `directsound` and `winmm` folders are
# built only for Windows, `posix` folders only for the host.
file(GLOB_RECURSE GUX_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c
  ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
# The process entry is its own library (GUXmain): it defines main() and calls the
# application's GUX_main, which a shared build of the library cannot contain.
list(FILTER GUX_SOURCES EXCLUDE REGEX "/src/main/")
if(WIN32)
  list(FILTER GUX_SOURCES EXCLUDE REGEX "/src/(.*/)?posix/")
else()
  list(FILTER GUX_SOURCES EXCLUDE REGEX "/src/(.*/)?(windows|wasapi|directsound|winmm)/")
endif()
