# SPDX-License-Identifier: MIT
# The game in a web page, compiled by Emscripten from the same sources: every
# source of src/ but the tty backend and the terminal's entry point (and its
# line mode's start-up, which catches the tty's signals), with the
# page's own entry point (web/main.cpp). The page goes into dist/ of the build
# folder: static files any web server can host (docs/web.md).
#   emcmake cmake -S . -B build-web && cmake --build build-web
# ZORPS_WEB_TESTING builds the tests' page, which takes its clock and the
# seed of its secret words from its address.
option(ZORPS_WEB_TESTING "Build the page the browser tests use" OFF)

# The game's errors travel as exceptions: Emscripten catches none unless told.
# The native build's hardening does not apply: WebAssembly's own stack is
# out of the program's reach, and Emscripten's libc has no stack protector
# runtime nor fortified functions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
string(REGEX REPLACE "-fstack-clash-protection|-fstack-protector-strong|-D_FORTIFY_SOURCE=[0-9]" "" CMAKE_CXX_FLAGS
                     "${CMAKE_CXX_FLAGS}")
string(REPLACE "-Wl,-z,relro -Wl,-z,now" "" CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS}")

file(GLOB_RECURSE zorps_web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
list(FILTER zorps_web_sources EXCLUDE REGEX "/src/console/tty/|/src/main/main\\.cpp$|/src/main/linemode\\.cpp$")
set(zorps_dist ${CMAKE_BINARY_DIR}/dist)
# The bundled list is inside the program: a zorps.data beside it, left in the
# folder by an older build, would be served and cached for nothing.
file(REMOVE ${zorps_dist}/zorps.data)
set(zorps_xterm ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm)
if(NOT EXISTS ${zorps_xterm}/lib/xterm.js)
  message(FATAL_ERROR "xterm.js is missing: run `npm ci` in web/ (the page's terminal comes from npm)")
endif()

add_executable(zorps web/main.cpp ${zorps_web_sources})
target_include_directories(zorps PRIVATE src)
if(ZORPS_WEB_TESTING)
  target_compile_definitions(zorps PRIVATE ZORPS_WEB_TESTING)
endif()
set_target_properties(zorps PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${zorps_dist})
# The key wait becomes an awaited promise (ASYNCIFY); the files live in
# IndexedDB (IDBFS); the bundled list is inside the program (no fetch of its
# own before the game starts); nothing is evaluated from strings, so the
# page's content security policy holds.
target_link_options(zorps PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sDYNAMIC_EXECUTION=0
  -sEXIT_RUNTIME -sFORCE_FILESYSTEM -lidbfs.js -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency']"
  --embed-file ${PROJECT_SOURCE_DIR}/data/ZWORDS.ZOR@/bundled/ZWORDS.ZOR)
set_property(TARGET zorps APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/data/ZWORDS.ZOR)

# The page's own files, and xterm.js from npm with its licence.
set(zorps_page_files)
foreach(file index.html glue.js page.css manifest.webmanifest icon.svg)
  add_custom_command(OUTPUT ${zorps_dist}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${zorps_dist}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file} VERBATIM)
  list(APPEND zorps_page_files ${zorps_dist}/${file})
endforeach()
foreach(file lib/xterm.js css/xterm.css LICENSE)
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "LICENSE")
    set(name xterm-LICENSE.txt)
  endif()
  add_custom_command(OUTPUT ${zorps_dist}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${zorps_xterm}/${file} ${zorps_dist}/${name}
    DEPENDS ${zorps_xterm}/${file} VERBATIM)
  list(APPEND zorps_page_files ${zorps_dist}/${name})
endforeach()
# The offline cache is named after the game's version and the build, so a new
# page replaces the old copy.
string(TIMESTAMP zorps_web_stamp "%Y%m%d%H%M%S" UTC)
set(ZORPS_WEB_VERSION "${PROJECT_VERSION}-${zorps_web_stamp}")
configure_file(${PROJECT_SOURCE_DIR}/web/sw.js ${zorps_dist}/sw.js @ONLY)
add_custom_target(page ALL DEPENDS ${zorps_page_files})
