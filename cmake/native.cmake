# The native (Linux) targets: the headless platform, its driver, the tests
# and the benchmarks.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)

# The real POSIX services (files and the safe save, child processes, the
# settings folder, the clock), for any front end on a POSIX system.
file(GLOB YOZ_POSIX_SOURCES CONFIGURE_DEPENDS src/platform/posix/*.cpp)
add_library(yoz_posix_platform STATIC ${YOZ_POSIX_SOURCES})
target_include_directories(yoz_posix_platform PUBLIC src)

# The pretend window, scripted input, answered dialogs and test hooks, on
# top of the POSIX services.
file(GLOB YOZ_HEADLESS_SOURCES CONFIGURE_DEPENDS src/platform/headless/*.cpp)
add_library(yoz_headless_platform STATIC ${YOZ_HEADLESS_SOURCES})
target_link_libraries(yoz_headless_platform PUBLIC yoz_input yoz_posix_platform)
target_link_libraries(yoz_platform INTERFACE yoz_headless_platform)

# The driver: script commands, dump and shot, over the core on the headless
# platform. Tests, benchmarks and tools link it for its whole program.
file(GLOB YOZ_DRIVER_SOURCES CONFIGURE_DEPENDS src/driver/*.cpp)
list(FILTER YOZ_DRIVER_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(yoz_driver STATIC ${YOZ_DRIVER_SOURCES})
target_link_libraries(yoz_driver PUBLIC yoz_core yoz_headless_platform PkgConfig::PNG)

add_executable(yoz-headless src/driver/main.cpp)
target_link_libraries(yoz-headless PRIVATE yoz_driver)

enable_testing()
find_package(GTest REQUIRED)
file(GLOB YOZ_TEST_SOURCES CONFIGURE_DEPENDS tests/harness.cpp tests/unit/*.cpp tests/scripts/*.cpp)
add_executable(yoz_tests ${YOZ_TEST_SOURCES})
target_link_libraries(yoz_tests PRIVATE yoz_driver GTest::gtest GTest::gtest_main)
target_include_directories(yoz_tests PRIVATE tests)
target_compile_definitions(yoz_tests PRIVATE
  YOZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  YOZ_HEADLESS_EXE="$<TARGET_FILE:yoz-headless>")
add_dependencies(yoz_tests yoz-headless)
include(GoogleTest)
gtest_discover_tests(yoz_tests DISCOVERY_TIMEOUT 60)

# With the vector paths switched off (the `scalar` preset), the tests of the
# scans and of the cell painter against their plain references make a
# program of their own.
if(NOT YOZ_VECTOR)
  add_executable(yoz_scan_tests tests/harness.cpp tests/unit/find_test.cpp tests/unit/file_io_test.cpp
    tests/unit/paste_edit_test.cpp tests/scripts/clipboard_test.cpp tests/unit/render_test.cpp)
  target_link_libraries(yoz_scan_tests PRIVATE yoz_driver GTest::gtest GTest::gtest_main)
  target_include_directories(yoz_scan_tests PRIVATE tests)
endif()

if(YOZ_BENCHMARKS AND NOT YOZ_SANITIZE)
  find_package(benchmark REQUIRED)
  file(GLOB YOZ_BENCH_SOURCES CONFIGURE_DEPENDS bench/bench_*.cpp)
  list(FILTER YOZ_BENCH_SOURCES EXCLUDE REGEX "/bench_main\\.cpp$")
  foreach(source ${YOZ_BENCH_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source} bench/bench_main.cpp)
    target_link_libraries(${name} PRIVATE yoz_driver benchmark::benchmark)
  endforeach()
endif()

# The generator of res/yoz.ico (run by hand: see the README).
add_executable(yoz_make_icon tools/icon/make_icon.cpp)
target_link_libraries(yoz_make_icon PRIVATE yoz_core)

# The fuzz targets of the loader, the colourer and the layout (clang and libFuzzer: the
# `fuzz` preset).
option(YOZ_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
if(YOZ_FUZZ)
  add_executable(yoz_load_fuzz tests/fuzz/load_fuzz.cpp)
  target_compile_options(yoz_load_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(yoz_load_fuzz PRIVATE yoz_core yoz_headless_platform -fsanitize=fuzzer)
  # The colourer's: random bytes in every language.
  add_executable(yoz_syntax_fuzz tests/fuzz/syntax_fuzz.cpp)
  target_compile_options(yoz_syntax_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(yoz_syntax_fuzz PRIVATE yoz_core -fsanitize=fuzzer)
  # The UTF-8 reading: random bytes.
  add_executable(yoz_utf8_fuzz tests/fuzz/utf8_fuzz.cpp)
  target_compile_options(yoz_utf8_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(yoz_utf8_fuzz PRIVATE yoz_core -fsanitize=fuzzer)
  # The cell layout's and the UTF-8 decoder's.
  add_executable(yoz_layout_fuzz tests/fuzz/layout_fuzz.cpp)
  target_compile_options(yoz_layout_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(yoz_layout_fuzz PRIVATE yoz_core -fsanitize=fuzzer)
endif()

# The font generator draws the line characters from the editor's table of
# their arms: the committed font must match what it draws.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME FontLineGlyphsFollowTheLineTable
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/fonts/make_fonts.py
          --check-lines ${CMAKE_SOURCE_DIR}/src/screen/fonts.cpp)

# Every include and every use of another folder's symbols points down the
# layers (the objects of this build are read), and no two files include each
# other; the check itself is tried on small trees with one fault each.
# Random edits in UTF-8 documents against a small model of the text.
add_test(NAME Utf8EditsFollowTheModel
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/model/utf8_edits.py $<TARGET_FILE:yoz-headless> 100)

add_test(NAME IncludesFollowTheLayers
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.py ${CMAKE_SOURCE_DIR}
          --objects ${CMAKE_BINARY_DIR})
add_test(NAME LayerCheckNamesEachFault
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/layers/check_layers_test.py ${CMAKE_CXX_COMPILER})
