# The browser build (emscripten; scripts/web.sh configures it): the libraries come from a prefix
# of WebAssembly builds of Debian's sources, under the names the desktop build finds them by.
set(ORCHARD_WEB_PREFIX "" CACHE PATH "Prefix holding SDL2, SDL2_ttf, SDL2_image, SDL2_mixer, FreeType, libpng, zlib and SQLite built for WebAssembly")
set(ORCHARD_WEB_FONTS "" CACHE PATH "Folder of the cut-down fonts the page ships (web/subset-fonts.py)")
if(NOT ORCHARD_WEB_PREFIX OR NOT EXISTS ${ORCHARD_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "ORCHARD_WEB_PREFIX must hold the WebAssembly libraries: build with scripts/web.sh")
endif()

# Emscripten's libc++ 13 lacks <coroutine> and make_unique_for_overwrite; clang 16 builds the
# rest of C++20 as the code is written.
add_compile_options(-isystem ${PROJECT_SOURCE_DIR}/cmake/web/include -include orchard_web_compat.h
                    -Wno-deprecated-experimental-coroutine -fexceptions)
# The profile's load and routines catch what a bad stored value throws: keep catching on.
add_link_options(-fexceptions)

# Linked into each program of the browser build (see the file).
add_library(orchard_web_main OBJECT ${PROJECT_SOURCE_DIR}/cmake/web/MainBridge.cpp)

set(_web_lib ${ORCHARD_WEB_PREFIX}/lib)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${ORCHARD_WEB_PREFIX}/include
  INTERFACE_LINK_LIBRARIES ${_web_lib}/libsqlite3.a)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${ORCHARD_WEB_PREFIX}/include/SDL2;${ORCHARD_WEB_PREFIX}/include"
  INTERFACE_LINK_LIBRARIES "${_web_lib}/libSDL2_ttf.a;${_web_lib}/libSDL2_mixer.a;${_web_lib}/libSDL2_image.a;${_web_lib}/libSDL2.a;${_web_lib}/libfreetype.a;${_web_lib}/libpng16.a;${_web_lib}/libz.a")

# What the page is made of, next to orchard.js: the level texts and the fonts, at the paths the
# game opens them by on a Debian desktop.
# ("SHELL:" keeps CMake from folding the repeated option into one.)
set(ORCHARD_WEB_DATA
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${ORCHARD_WEB_FONTS}/NotoSansCJK-Regular.ttc@/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
  "SHELL:--preload-file ${ORCHARD_WEB_FONTS}/NotoSansCJK-Bold.ttc@/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
  "SHELL:--preload-file ${ORCHARD_WEB_FONTS}/NotoColorEmoji.ttf@/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
set(ORCHARD_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  -lidbfs.js -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_orchard_send,_orchard_screen,_orchard_where
  "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,ccall,callMain,addRunDependency,removeRunDependency"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json)
# SDL's sound needs these two helpers of emscripten's library; the first resumes the audio
# context at the first tap or key, as browsers allow. (In a file: the shell would eat the $.)
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The level and monkey tools are desktop programs: they are left out of the browser build.
# Then the tests that need no process, window or real program of their own, as one Node program.
# (A macro: enable_testing must be called in the folder's own scope.)
macro(orchard_web_finish)
  set_target_properties(orchard-levels orchard-monkey PROPERTIES EXCLUDE_FROM_ALL ON)
  target_link_libraries(orchard PRIVATE orchard_web_main)
  target_link_options(orchard PRIVATE ${ORCHARD_WEB_LINK} ${ORCHARD_WEB_DATA})
  if(ORCHARD_TESTS)
    enable_testing()
    orchard_web_tests()
  endif()
endmacro()

function(orchard_web_tests)
  set(_gtest /usr/src/googletest)
  if(NOT EXISTS ${_gtest}/CMakeLists.txt)
    message(STATUS "No GoogleTest sources in ${_gtest} (libgtest-dev): no tests under Node")
    return()
  endif()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${_gtest} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(_sources "")
  foreach(dir IN ITEMS art blocks1010 bridge engine frontend game2048 link menu playground popstar profile scenes shell
                       store support)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND _sources ${_found})
  endforeach()
  add_executable(orchard_web_tests ${_sources})
  target_compile_options(orchard_web_tests PRIVATE ${ORCHARD_WARNINGS})
  target_include_directories(orchard_web_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Tests that start the real programs find none here; they are left out by tests/web/node-filter.txt.
  target_compile_definitions(orchard_web_tests PRIVATE ORCHARD_BINARY="orchard" ORCHARD_LEVELS_BINARY="orchard-levels")
  target_link_libraries(orchard_web_tests PRIVATE orchard_lib orchard_sdl_draw gtest gmock gtest_main orchard_web_main)
  # Node reaches the machine's files directly, as the tests' temporary folders expect.
  target_link_options(orchard_web_tests PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
                      -sEXIT_RUNTIME=1)
  file(STRINGS ${PROJECT_SOURCE_DIR}/tests/web/node-filter.txt _filter REGEX "^[^#]")
  list(JOIN _filter ":" _filter)
  add_test(NAME web.node COMMAND node --no-experimental-fetch --stack-size=4000 $<TARGET_FILE:orchard_web_tests>
                                 --gtest_filter=-${_filter})
  set_tests_properties(web.node PROPERTIES TIMEOUT 1200 ENVIRONMENT "NODE_PATH=/usr/share/nodejs")
endfunction()
