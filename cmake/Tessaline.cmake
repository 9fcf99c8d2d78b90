# Build helpers shared by every part of the tree. Each folder adds itself by
# having a CMakeLists.txt; parents pick children up with tess_add_subdirs().

function(tess_add_subdirs)
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A framework unit: a small static library, so that each binary links only
# what it uses. Headers are included by file name.
#   tess_framework_unit(NAME SOURCES ... [LIBS ...])
function(tess_framework_unit name)
  cmake_parse_arguments(U "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${U_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt5::Core ${U_LIBS})
endfunction()

# A static library compiled twice: NAME with diagram views, NAME_r without.
#   tess_edition_library(NAME SOURCES ... [LIBS ...] [SVG_LIBS ...])
# Code inside tests TESSALINE_DIAGRAMS to tell the two apart.
function(tess_edition_library name)
  cmake_parse_arguments(E "" "" "SOURCES;LIBS;SVG_LIBS" ${ARGN})
  add_library(${name}_r STATIC ${E_SOURCES})
  target_include_directories(${name}_r PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_r PUBLIC ${E_LIBS})
  if(TESSALINE_DIAGRAMS)
    add_library(${name} STATIC ${E_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PUBLIC TESSALINE_DIAGRAMS=1)
    target_link_libraries(${name} PUBLIC ${E_LIBS} ${E_SVG_LIBS} Qt5::Svg)
  endif()
endfunction()

function(_tess_plugin_target target outname dir)
  set_target_properties(${target} PROPERTIES
    PREFIX "lib"
    OUTPUT_NAME ${outname}
    LIBRARY_OUTPUT_DIRECTORY ${dir})
  # Bind to our own copy of the framework and export nothing but the
  # plug-in entry points (those are marked for export by moc).
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,--exclude-libs,ALL)
  # Under clang's fuzzing build the sanitizer runtime lives in the program
  # alone, so a plug-in's references to it are resolved only when it loads.
  if(NOT TESSALINE_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  if(dir STREQUAL TESSALINE_PLUGIN_DIR)
    install(TARGETS ${target} LIBRARY DESTINATION ${TESSALINE_INSTALL_DIR}/plugins)
    # What the program folder holds, for tests that run the whole program.
    set_property(GLOBAL APPEND PROPERTY TESS_PLUGIN_TARGETS ${target})
  endif()
endfunction()

# A plug-in loaded from plugins/ beside the program.
#   tess_add_plugin(KEY SOURCES ... [LIBS ...] [SVG_SOURCES ...] [SVG_LIBS ...] [R_LIBS ...]
#                   [SINGLE_EDITION] [OUTPUT_DIR dir])
# KEY is the plug-in key; the file is lib<KEY>.so, and lib<KEY>_r.so for the
# edition without diagram views (built without Qt SVG). SINGLE_EDITION builds
# lib<KEY>.so alone, without diagrams (the sensor libraries). SVG_LIBS and
# R_LIBS are linked only into the full and the _r edition respectively.
function(tess_add_plugin key)
  cmake_parse_arguments(P "SINGLE_EDITION" "OUTPUT_DIR" "SOURCES;LIBS;SVG_SOURCES;SVG_LIBS;R_LIBS" ${ARGN})
  if(NOT P_OUTPUT_DIR)
    set(P_OUTPUT_DIR ${TESSALINE_PLUGIN_DIR})
  endif()
  if(P_SINGLE_EDITION)
    add_library(${key} MODULE ${P_SOURCES})
    target_link_libraries(${key} PRIVATE ${P_LIBS})
    _tess_plugin_target(${key} ${key} ${P_OUTPUT_DIR})
    return()
  endif()
  if(TESSALINE_DIAGRAMS)
    add_library(${key} MODULE ${P_SOURCES} ${P_SVG_SOURCES})
    target_compile_definitions(${key} PRIVATE TESSALINE_DIAGRAMS=1)
    target_link_libraries(${key} PRIVATE ${P_LIBS} ${P_SVG_LIBS} Qt5::Svg)
    _tess_plugin_target(${key} ${key} ${P_OUTPUT_DIR})
  endif()
  add_library(${key}_r MODULE ${P_SOURCES})
  target_link_libraries(${key}_r PRIVATE ${P_LIBS} ${P_R_LIBS})
  _tess_plugin_target(${key}_r ${key}_r ${P_OUTPUT_DIR})
endfunction()

# A translation compiled into translations/ru/ of the program folder.
set_property(GLOBAL PROPERTY TESS_QM_FILES "")
function(tess_add_translation ts)
  get_filename_component(base ${ts} NAME_WE)
  set(qm ${TESSALINE_TRANSLATION_DIR}/${base}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSALINE_TRANSLATION_DIR}
    COMMAND Qt5::lrelease -silent ${CMAKE_CURRENT_SOURCE_DIR}/${ts} -qm ${qm}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ts}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY TESS_QM_FILES ${qm})
  install(FILES ${qm} DESTINATION ${TESSALINE_INSTALL_DIR}/translations/ru)
endfunction()

# Leaks Qt's own platform code makes once per process (fonts, the platform
# plug-in) and never gives back; under the sanitizers every other leak fails
# the test.
set(TESS_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
# On by default; off only to look at another fault in a run that leaks.
option(TESSALINE_LEAK_CHECKS "Fail sanitizer test runs on leaks" ON)
if(TESSALINE_LEAK_CHECKS)
  set(TESS_DETECT_LEAKS 1)
else()
  set(TESS_DETECT_LEAKS 0)
endif()

# Benchmarks measure the build users run. A sanitizer build's figures say
# nothing about it, so there each benchmark runs once on its smallest input
# (TESS_BENCH_ONCE in its environment) and still checks its results.
if(TESSALINE_SANITIZE)
  set(_tess_bench_once_default ON)
else()
  set(_tess_bench_once_default OFF)
endif()
option(TESSALINE_BENCH_ONCE "Run each benchmark once on its smallest input (default in sanitizer builds)"
  ${_tess_bench_once_default})

# What every test program runs with: the offscreen platform and the
# sanitizers' leak settings. Tests that set ENVIRONMENT themselves start
# from this list.
set(TESS_TEST_ENV "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;ASAN_OPTIONS=detect_leaks=${TESS_DETECT_LEAKS};LSAN_OPTIONS=suppressions=${TESS_LSAN_SUPPRESSIONS}:print_suppressions=0")

# A QtTest test run under ctest on the offscreen platform. Test programs live
# in tests/bin, where plugins/ and translations/ lead to the program folder's
# own, so code that looks beside the executable finds the real build output.
#   tess_add_test(NAME SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [EACH_FUNCTION])
# TIMEOUT keeps at least three times what the test takes in a sanitizer
# build on a machine loaded to twice its cores (300 s when not given); it
# bounds each test function too, in place of QtTest's own five minutes.
# EACH_FUNCTION runs every test function of the program as a ctest test of
# its own, NAME:function (the list is read from the program when it is
# built), so that a long program runs in parallel pieces and each piece
# keeps its limit.
set(TESS_TEST_FUNCTIONS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TessTestFunctions.cmake)
function(tess_add_test name)
  cmake_parse_arguments(T "EACH_FUNCTION" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test tess_testsupport ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESSALINE_TEST_BIN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env "${TESS_TEST_ENV}")
  math(EXPR function_ms "${T_TIMEOUT} * 1000")
  list(APPEND env "QTEST_FUNCTION_TIMEOUT=${function_ms}")
  if("benchmark" IN_LIST T_LABELS AND TESSALINE_BENCH_ONCE)
    list(APPEND env "TESS_BENCH_ONCE=1")
  endif()
  if(NOT T_EACH_FUNCTION)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${env}"
      TIMEOUT ${T_TIMEOUT}
      LABELS "${T_LABELS}")
    return()
  endif()
  set(functions ${CMAKE_CURRENT_BINARY_DIR}/${name}_functions.txt)
  set(tests ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D OUT=${functions} -P ${TESS_TEST_FUNCTIONS_SCRIPT}
    VERBATIM)
  # Where the program is built, also when a test gives it a folder of its own.
  set(program "$<TARGET_FILE:${name}>")
  file(GENERATE OUTPUT ${tests} CONTENT "# ${name}: one test per test function, as listed when the program was built.
if(EXISTS \"${functions}\")
  file(STRINGS \"${functions}\" functions)
else()
  set(functions \"\")
  add_test(${name}:not-built \"${program}\")
endif()
foreach(function IN LISTS functions)
  add_test(\"${name}:\${function}\" \"${program}\" \"\${function}\")
  set_tests_properties(\"${name}:\${function}\" PROPERTIES
    ENVIRONMENT \"${env}\" TIMEOUT ${T_TIMEOUT} LABELS \"${T_LABELS}\")
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${tests})
endfunction()
