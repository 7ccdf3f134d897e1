# Compiles one include at a time the way a folder's own sources are compiled,
# and checks that each folder sees the floors below it and nothing above it or
# beside it; reads every include for those the compiler would let through,
# and the pure folders for input and output of their own. Run by CTest:
# cmake -DCXX=... -DVIEWS=... -DWORK=... -P check_floors.cmake
cmake_minimum_required(VERSION 3.20)

set(cases
  # folder    header                 expected
  "console    platform/backend.h     sees"
  "console    rules/rules.h          blind"   # the console sits below the rules
  "rules      console/flags.h        sees"
  "rules      engine/cards.h         blind"   # the record sits below the engine
  "rules      tester/tester.h        blind"
  "engine     rules/money.h          sees"
  "engine     viewer/viewer.h        blind"
  "engine     analysis/analysis.h    blind"   # the analysis sits on the engine
  "analysis   engine/evaluate.h      sees"
  "analysis   advice/advice.h        blind"
  "advice     analysis/analysis.h    sees"
  "advice     viewer/viewer.h        blind"   # the same floor
  "strategy   analysis/paytable.h    sees"
  "strategy   advice/advice.h        blind"   # the same floor
  "tester     strategy/chart.h       sees"
  "history    analysis/paytable.h    sees"
  "history    strategy/chart.h       sees"
  "history    stats/stats.h          blind"   # the statistics keep the history in their step, through a hook
  "viewer     rules/rules.h          sees"
  "tester     viewer/viewer.h        sees"
  "tester     adjust/adjust.h        blind"   # the same floor
  "tester     shell/program.h        blind"
  "adjust     console/field.h        sees"
  "trainer    stats/stats.h          sees"
  "trainer    advice/advice.h        sees"
  "trainer    texttable/play.h       blind"   # below the tables it serves
  "stats      trainer/trainer.h      blind"
  "texttable  trainer/trainer.h      sees"
  "texttable  tester/tester.h        sees"
  "texttable  graphics/play.h        blind"   # the same floor
  "graphics   console/termination.h  sees"
  "graphics   shell/program.h        blind"
  "commands   stats/stats.h          sees"    # --stats reads the statistics file
  "commands   analysis/analysis.h    sees"
  "commands   texttable/play.h       blind"   # the same floor
  "commands   shell/options.h        blind"
  "stats      commands/command_line.h blind"  # the commands sit above the screens
  "shell      texttable/play.h       sees"
  "shell      commands/command_line.h sees")

# Folders a folder never includes, though they lie below it: the analysis,
# the engine and the strategy charts keep no input or output, so that any
# screen or command can use them and a test can run them alone.
set(never
  # folder    never includes
  "analysis   platform"
  "analysis   console"
  "engine     platform"
  "strategy   platform"
  "strategy   console")
# Nor do they reach those folders through the headers they include: the
# analysis and the strategy charts are sealed, so what they include brings
# no platform/ or console/ header with it (the rules file's routines are in
# rules/rules.h, the record alone in rules/table_rules.h). The engine is not:
# it beeps and waits through console/, which stands on platform/.
set(sealed analysis strategy)
# Nor do they do it by hand: these calls, objects and headers are what input
# and output would be made of (formatting into a string, snprintf, is fine).
set(pure analysis engine strategy)
set(ioCalls "printf|fprintf|vprintf|vfprintf|puts|fputs|putchar|fputc|putc|fwrite|fread|fgets|fgetc|getc|getchar|scanf|fscanf|fopen|freopen|fclose|fflush|perror|popen|system|getenv")
set(ioObjects "stdin|stdout|stderr|cin|cout|cerr|clog")
set(ioHeaders "iostream|fstream|filesystem|cstdlib|unistd\\.h|fcntl\\.h|sys/[a-z]+\\.h")
set(neverPairs "")
foreach(pair IN LISTS never)
  string(REGEX REPLACE " +" ":" pair "${pair}")
  list(APPEND neverPairs ${pair})
endforeach()

file(MAKE_DIRECTORY ${WORK})
set(failures 0)
foreach(case IN LISTS cases)
  string(REGEX REPLACE " +" ";" fields "${case}")
  list(GET fields 0 folder)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  set(probe ${WORK}/probe.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${VIEWS}/${folder} ${probe}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "sees" AND NOT rc EQUAL 0)
    message("FAIL ${folder} should see ${header}:\n${out}")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "blind" AND (rc EQUAL 0 OR NOT out MATCHES "No such file"))
    message("FAIL ${folder} should not see ${header}:\n${out}")
    math(EXPR failures "${failures} + 1")
  else()
    message("ok   ${folder} ${expected} ${header}")
  endif()
endforeach()
# The compiler finds a quoted include beside the file that names it, so
# "../shell/program.h" would get round the floors, and a header that no source
# of its own folder includes is never compiled there. Every include of every
# folder's files is read: none may climb out with "..", and each folder it names
# must be one this folder sees.
file(GLOB folders RELATIVE ${VIEWS} ${VIEWS}/*)
foreach(folder IN LISTS folders)
  file(GLOB seen RELATIVE ${VIEWS}/${folder} ${VIEWS}/${folder}/*)
  file(GLOB_RECURSE files ${VIEWS}/${folder}/${folder}/*.h ${VIEWS}/${folder}/${folder}/*.cpp)
  foreach(source IN LISTS files)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*).*$" "\\1" path "${line}")
      string(REGEX MATCH "^[^/]+" top "${path}")
      file(RELATIVE_PATH shown ${VIEWS}/${folder} ${source})
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        message("FAIL ${shown} climbs out of its folder: ${line}")
        math(EXPR failures "${failures} + 1")
      elseif(path MATCHES "/" AND top IN_LIST folders AND NOT top IN_LIST seen)
        message("FAIL ${shown} includes a folder above or beside it: ${line}")
        math(EXPR failures "${failures} + 1")
      elseif(path MATCHES "/" AND "${folder}:${top}" IN_LIST neverPairs)
        message("FAIL ${shown} includes ${top}/, which ${folder}/ never does: ${line}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
    if(folder IN_LIST sealed)
      # The preprocessor's include tree (-H): one line a header, its depth in
      # dots; a header of a never folder is told with the include of this
      # file's that brought it in.
      execute_process(COMMAND ${CXX} -std=c++20 -E -H -I${VIEWS}/${folder} ${source} -o ${WORK}/sealed.i
                      RESULT_VARIABLE rc ERROR_VARIABLE tree OUTPUT_QUIET)
      if(NOT rc EQUAL 0)
        message("FAIL ${shown} does not preprocess:\n${tree}")
        math(EXPR failures "${failures} + 1")
      endif()
      string(REPLACE ";" "," tree "${tree}")
      string(REPLACE "\n" ";" tree "${tree}")
      set(through "")
      foreach(entry IN LISTS tree)
        if(NOT entry MATCHES "^(\\.+) (.*)$")
          continue()
        endif()
        set(depth "${CMAKE_MATCH_1}")
        string(REPLACE "${VIEWS}/${folder}/" "" header "${CMAKE_MATCH_2}")
        if(depth STREQUAL ".")
          set(through "${header}")
        endif()
        string(REGEX MATCH "^[^/]+" top "${header}")
        if("${folder}:${top}" IN_LIST neverPairs)
          message("FAIL ${shown} reaches ${header} through ${through}, and ${folder}/ never sees ${top}/")
          math(EXPR failures "${failures} + 1")
        endif()
      endforeach()
    endif()
    if(folder IN_LIST pure)
      # One list item a line: the list's own separators and brackets are
      # taken out of the text first.
      file(READ ${source} lines)
      string(REPLACE ";" "," lines "${lines}")
      string(REPLACE "[" "(" lines "${lines}")
      string(REPLACE "]" ")" lines "${lines}")
      string(REPLACE "\n" ";" lines "${lines}")
      set(number 0)
      foreach(text IN LISTS lines)
        math(EXPR number "${number} + 1")
        # What a comment or a string says is no call.
        string(REGEX REPLACE "//.*$" "" code "${text}")
        string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${code}")
        if(code MATCHES "(^|[^A-Za-z0-9_])(${ioCalls})[ \t]*\\("
           OR code MATCHES "(^|[^A-Za-z0-9_])(${ioObjects})([^A-Za-z0-9_]|$)"
           OR code MATCHES "#[ \t]*include[ \t]*<(${ioHeaders})>")
          message("FAIL ${shown}:${number} does input or output, which ${folder}/ leaves to those above it: ${text}")
          math(EXPR failures "${failures} + 1")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} floor checks failed")
endif()
