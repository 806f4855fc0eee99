# The native Linux program `yoz`: the core on the SDL2 front end and the
# POSIX services, and the front end's own tests.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

file(GLOB YOZ_POSIX_SOURCES CONFIGURE_DEPENDS src/platform/posix/*.cpp)
add_library(yoz_posix_platform STATIC ${YOZ_POSIX_SOURCES})
target_include_directories(yoz_posix_platform PUBLIC src)

# The window, input, present and clipboard on SDL2.
file(GLOB YOZ_SDL_SOURCES CONFIGURE_DEPENDS src/platform/sdl/*.cpp)
list(FILTER YOZ_SDL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(yoz_sdl_platform STATIC ${YOZ_SDL_SOURCES})
target_link_libraries(yoz_sdl_platform PUBLIC yoz_input yoz_posix_platform PkgConfig::SDL2)

add_executable(yoz src/platform/sdl/main.cpp)
target_link_libraries(yoz PRIVATE yoz_core yoz_sdl_platform)

enable_testing()
find_package(GTest REQUIRED)
file(GLOB YOZ_LINUX_TEST_SOURCES CONFIGURE_DEPENDS tests/linux/*_test.cpp)
add_executable(yoz_linux_tests ${YOZ_LINUX_TEST_SOURCES})
target_link_libraries(yoz_linux_tests PRIVATE yoz_core yoz_sdl_platform GTest::gtest GTest::gtest_main)
include(GoogleTest)
gtest_discover_tests(yoz_linux_tests DISCOVERY_TIMEOUT 60)
