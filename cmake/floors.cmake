# One static library per folder, stacked in floors. A folder's sources see an
# include directory that holds only its own folder and the folders of the
# floors below it (links in ${CMAKE_BINARY_DIR}/floors/FOLDER), and its library
# links only the libraries below it. An include that runs back up, or across to
# another folder of the same floor, does not compile.
#
# gem_floors(FLOOR...) takes the floors bottom first, each a string of folder
# names separated by spaces. A folder that does not exist is skipped, so a
# floor may name folders still to come. Sets GEM_FOLDER_TARGETS to the
# libraries made, bottom first.
function(gem_floors)
  set(GEM_FLOOR_VIEWS ${CMAKE_BINARY_DIR}/floors PARENT_SCOPE)
  set(views ${CMAKE_BINARY_DIR}/floors)
  file(REMOVE_RECURSE ${views})  # removes the links, never what they point to
  set(below "")
  set(belowTargets "")
  foreach(floor IN LISTS ARGN)
    string(REPLACE " " ";" folders "${floor}")
    set(floorFolders "")
    set(floorTargets "")
    foreach(dir IN LISTS folders)
      if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
        continue()
      endif()
      file(MAKE_DIRECTORY ${views}/${dir})
      foreach(seen IN LISTS below ITEMS ${dir})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${seen} ${views}/${dir}/${seen} SYMBOLIC)
      endforeach()
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
      list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # a program's entry goes in its executable
      if(sources)
        add_library(gem_${dir} STATIC ${sources})
        target_include_directories(gem_${dir} PRIVATE ${views}/${dir})
        target_compile_options(gem_${dir} PRIVATE ${GEM_LIBRARY_WARNINGS})
        target_link_libraries(gem_${dir} PUBLIC ${belowTargets})
      else()
        add_library(gem_${dir} INTERFACE)
        target_link_libraries(gem_${dir} INTERFACE ${belowTargets})
      endif()
      list(APPEND floorFolders ${dir})
      list(APPEND floorTargets gem_${dir})
    endforeach()
    list(APPEND below ${floorFolders})
    list(APPEND belowTargets ${floorTargets})
  endforeach()
  set(GEM_FOLDER_TARGETS ${belowTargets} PARENT_SCOPE)
endfunction()
