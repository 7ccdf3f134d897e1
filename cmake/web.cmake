# The game as a web page, built with emscripten:
#   emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-web
# (bash tools/web.sh does it and serves the page). The output in build-web/web/
# is index.html with page.js, gemdraw.js and gemdraw.wasm, and gemdraw.html,
# the same page in one file that opens from the disk. With GEM_WEB_TESTS the
# tests of the pure floors are built to run under node (gemdraw_web_tests.js).
#
# The window and the terminal are left out (their libraries are not there);
# the page has its own back end, platform/canvas.cpp and platform/canvas.js.
# The game waits in blocking calls inside nested loops: ASYNCIFY lets them
# sleep in the browser with the code as it is.

option(GEM_WEB_TESTS "Build the tests of the pure floors to run under node" OFF)

# Debian's emscripten finds its JavaScript tools (acorn) through NODE_PATH.
if(IS_DIRECTORY /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# Exceptions end waits (a hangup unwinds the screens), so every object needs them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(GEM_WEB_NATIVE_ONLY terminal.cpp terminfo_probe.cpp window.cpp window_manager.cpp audio.cpp)

# The platform library of the page: the native back ends out, the canvas in.
function(gem_web_platform)
  get_target_property(sources gem_platform SOURCES)
  foreach(name ${GEM_WEB_NATIVE_ONLY})
    list(FILTER sources EXCLUDE REGEX "/platform/${name}$")
  endforeach()
  set_property(TARGET gem_platform PROPERTY SOURCES ${sources})
endfunction()

function(gem_web_targets)
  set(out ${CMAKE_BINARY_DIR}/web)
  file(MAKE_DIRECTORY ${out})
  add_executable(gemdraw ${CMAKE_SOURCE_DIR}/web/main.cpp)
  target_compile_options(gemdraw PRIVATE ${GEM_WARNINGS})
  target_include_directories(gemdraw PRIVATE ${GEM_FLOOR_VIEWS}/shell)
  target_link_libraries(gemdraw PRIVATE gem_shell)
  set(imports gem_web_wait)
  set_target_properties(gemdraw PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(gemdraw PRIVATE
    "SHELL:-s ASYNCIFY=1"
    "SHELL:-s ASYNCIFY_IMPORTS=[${imports}]"
    "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=33554432"
    "SHELL:-s TOTAL_STACK=1048576"
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[]"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/canvas.js"
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/GEMDRAW.HLP@/gemdraw/GEMDRAW.HLP"
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/GEMDRAW.INF@/gemdraw/GEMDRAW.INF")
  set_property(TARGET gemdraw APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/canvas.js
                                                           ${CMAKE_SOURCE_DIR}/data/GEMDRAW.HLP ${CMAKE_SOURCE_DIR}/data/GEMDRAW.INF)

  # The page around it, and the page in one file.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(
    OUTPUT ${out}/index.html ${out}/page.js ${out}/gemdraw.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js ${out}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/single_file.py ${out}
    DEPENDS gemdraw ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js
            ${CMAKE_SOURCE_DIR}/web/single_file.py
    COMMENT "The page, and the page in one file"
    VERBATIM)
  add_custom_target(gemdraw_page ALL DEPENDS ${out}/index.html ${out}/page.js ${out}/gemdraw.html)

  if(GEM_WEB_TESTS)
    gem_web_tests()
  endif()
endfunction()

# The tests of the floors that do not need the screen's back ends, built
# with Debian's GoogleTest sources, run by node.
function(gem_web_tests)
  set(GEM_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
  if(NOT EXISTS ${GEM_GTEST_SOURCE}/googletest/CMakeLists.txt)
    message(STATUS "GoogleTest's sources not found in ${GEM_GTEST_SOURCE}: no web tests")
    return()
  endif()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GEM_GTEST_SOURCE}/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(sources "")
  foreach(folder engine rules analysis tester)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  # The headless harness; not the golden pictures (they need zlib).
  list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp ${CMAKE_SOURCE_DIR}/tests/support/screen_text.cpp
       ${CMAKE_SOURCE_DIR}/tests/web/inline_threads.cpp)
  add_executable(gemdraw_web_tests ${sources})
  target_include_directories(gemdraw_web_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(gemdraw_web_tests PRIVATE ${GEM_TOP_FIRST} gtest gtest_main)
  target_compile_definitions(gemdraw_web_tests PRIVATE GEM_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data" GEM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(gemdraw_web_tests PROPERTIES SUFFIX ".js")
  target_link_options(gemdraw_web_tests PRIVATE
    "SHELL:-s ENVIRONMENT=node"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s TOTAL_STACK=4194304"
    "SHELL:-s NODERAWFS=1"
    "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/units_pre.js")
endfunction()
