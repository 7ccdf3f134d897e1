# Sources generated at build time into ${CMAKE_BINARY_DIR}/generated.

# The fonts built into the program, from the Debian font packages
# (console-setup-linux, hershey-fonts-data; see docs/FONTS.md).
if(NOT CMAKE_CROSSCOMPILING)
  find_package(ZLIB REQUIRED)
endif()
set(GEM_FONT_VGA8 /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH "8x8 PSF console font with a Unicode table")
set(GEM_FONT_VGA8_MORE /usr/share/consolefonts/FullGreek-VGA8.psf.gz CACHE FILEPATH
    "8x8 PSF console font of the same drawing, for the code page 437 glyphs the first lacks or borrows")
set(GEM_FONT_TRIPLEX /usr/share/hershey-fonts/rowmant.jhf CACHE FILEPATH "Hershey Roman Triplex (.jhf)")
set(GEM_FONT_VGA16 /usr/share/consolefonts/Uni2-VGA16.psf.gz CACHE FILEPATH "8x16 PSF console font with a Unicode table")
set(GEM_FONT_VGA16_MORE /usr/share/consolefonts/FullGreek-VGA16.psf.gz CACHE FILEPATH
    "8x16 PSF console font of the same drawing, for the code page 437 glyphs the first lacks or borrows")

if(CMAKE_CROSSCOMPILING)
  # The fonts are made on the machine that builds: fontgen by its own compiler.
  find_program(GEM_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(fontgen ${CMAKE_BINARY_DIR}/host/fontgen)
  add_custom_command(
    OUTPUT ${fontgen}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${GEM_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp
            ${CMAKE_SOURCE_DIR}/platform/cp437.cpp -lz -o ${fontgen}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp ${CMAKE_SOURCE_DIR}/platform/cp437.cpp
    COMMENT "Building fontgen for this machine"
    VERBATIM)
else()
  add_executable(fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp ${CMAKE_SOURCE_DIR}/platform/cp437.cpp)
  target_include_directories(fontgen PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(fontgen PRIVATE ${GEM_WARNINGS})
  target_link_libraries(fontgen PRIVATE ZLIB::ZLIB)
  set(fontgen fontgen)
endif()

set(GEM_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${GEM_GENERATED_DIR}/graphics_fonts.cpp ${GEM_GENERATED_DIR}/textfont.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GEM_GENERATED_DIR}
  COMMAND ${fontgen} ${GEM_FONT_VGA8} ${GEM_FONT_VGA8_MORE} ${GEM_FONT_TRIPLEX} ${GEM_FONT_VGA16} ${GEM_FONT_VGA16_MORE}
          ${GEM_GENERATED_DIR}/graphics_fonts.cpp ${GEM_GENERATED_DIR}/textfont.cpp
  DEPENDS ${fontgen} ${GEM_FONT_VGA8} ${GEM_FONT_VGA8_MORE} ${GEM_FONT_TRIPLEX} ${GEM_FONT_VGA16} ${GEM_FONT_VGA16_MORE}
  COMMENT "Generating the built-in fonts"
  VERBATIM)
target_sources(gem_graphics PRIVATE ${GEM_GENERATED_DIR}/graphics_fonts.cpp)
target_sources(gem_platform PRIVATE ${GEM_GENERATED_DIR}/textfont.cpp)
