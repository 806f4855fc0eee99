# The native Linux program `yoz`: the core on the SDL2 front end and the
# POSIX services, and the front end's own tests.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

# The POSIX services, and the window, input, present and clipboard on SDL2
# on top of them.
file(GLOB YOZ_POSIX_SOURCES CONFIGURE_DEPENDS src/platform/posix/*.cpp)
add_library(yoz_posix_platform STATIC ${YOZ_POSIX_SOURCES})
target_include_directories(yoz_posix_platform PUBLIC src)
file(GLOB YOZ_SDL_SOURCES CONFIGURE_DEPENDS src/platform/sdl/*.cpp)
list(FILTER YOZ_SDL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(yoz_sdl_platform STATIC ${YOZ_SDL_SOURCES})
target_link_libraries(yoz_sdl_platform PUBLIC yoz_input yoz_posix_platform PkgConfig::SDL2)
target_link_libraries(yoz_platform INTERFACE yoz_sdl_platform)

add_executable(yoz src/platform/sdl/main.cpp)
target_link_libraries(yoz PRIVATE yoz_core yoz_sdl_platform)

enable_testing()
find_package(GTest REQUIRED)
file(GLOB YOZ_LINUX_TEST_SOURCES CONFIGURE_DEPENDS tests/linux/*_test.cpp)
add_executable(yoz_linux_tests ${YOZ_LINUX_TEST_SOURCES})
target_link_libraries(yoz_linux_tests PRIVATE yoz_core yoz_sdl_platform GTest::gtest GTest::gtest_main)
include(GoogleTest)
gtest_discover_tests(yoz_linux_tests DISCOVERY_TIMEOUT 60)

# The layers by the symbols of this program's objects too: the SDL front
# end on the POSIX services, which never call it.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME IncludesFollowTheLayers
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.py ${CMAKE_SOURCE_DIR}
          --objects ${CMAKE_BINARY_DIR} --nm ${CMAKE_NM})

# `cmake --install build/linux [--prefix DIR]`: the program with its change
# log in lib/yoz/ (Ctrl+F2 opens the log beside the program), bin/yoz a link
# to it, and the desktop entry and icon where a Linux desktop finds them.
include(GNUInstallDirs)
install(TARGETS yoz RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/yoz)
install(FILES changelog.txt DESTINATION ${CMAKE_INSTALL_LIBDIR}/yoz)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK \"../${CMAKE_INSTALL_LIBDIR}/yoz/yoz\" \"\${bin}/yoz\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/yoz -> ../${CMAKE_INSTALL_LIBDIR}/yoz/yoz\")")
install(FILES res/yoz.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES res/yoz.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# The present path at 1920 x 1080 beside a plain fill (needs a display).
if(YOZ_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(bench_present bench/linux/bench_present.cpp)
  target_link_libraries(bench_present PRIVATE yoz_core yoz_sdl_platform benchmark::benchmark)
endif()

# The changed-band present against the whole one, read back from the X
# server (run by tests/linux/present.sh).
find_package(X11 REQUIRED)
add_executable(yoz_present_check tests/linux/present_check.cpp)
target_link_libraries(yoz_present_check PRIVATE yoz_core yoz_sdl_platform X11::X11)
