# The Windows program yoz.exe and its tests (run under Wine when cross-built).
file(GLOB YOZ_WIN32_SOURCES CONFIGURE_DEPENDS src/platform/win32/*.cpp)
list(FILTER YOZ_WIN32_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(yoz_win32_platform STATIC ${YOZ_WIN32_SOURCES})
target_link_libraries(yoz_win32_platform PUBLIC yoz_core user32 gdi32 winmm shell32 comdlg32)
target_link_libraries(yoz_core PUBLIC yoz_win32_platform)
if(MINGW)
  target_compile_definitions(yoz_win32_platform PUBLIC UNICODE=0)
endif()
