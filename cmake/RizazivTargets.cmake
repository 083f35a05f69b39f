# Per-target settings for our own code. Nothing here is set globally, so third-party
# code keeps its own flags and the Qt-free layers cannot pick up Qt by accident.

set(RIZAZIVE_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)

function(rizazive_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
    if(RIZAZIVE_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# Sanitizers (and, in a fuzzing build, coverage instrumentation) for Qt-free code.
function(rizazive_sanitize target)
  if(RIZAZIVE_SANITIZE)
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    if(RIZAZIVE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    target_compile_options(${target} PRIVATE ${flags})
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# A Qt-free library of ours: src/<name>, linked as rizazive_<name>.
function(rizazive_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(rizazive_${name} STATIC ${ARG_SOURCES})
  target_include_directories(rizazive_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(rizazive_${name} PUBLIC ${dep})
  endforeach()
  rizazive_warnings(rizazive_${name})
  rizazive_sanitize(rizazive_${name})
endfunction()

# One GoogleTest program per library: tests/<name>, run through CTest.
function(rizazive_core_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(test_${name} ${ARG_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE RIZAZIVE_TEST_DATA_DIR="${RIZAZIVE_TEST_DATA_DIR}")
  rizazive_warnings(test_${name})
  rizazive_sanitize(test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# A libFuzzer target in fuzz/, run for a short while by the test command.
# Seeds come from tests/data/<seeds> when that folder exists.
function(rizazive_fuzz_target name)
  cmake_parse_arguments(ARG "" "SEEDS;SECONDS" "SOURCES;DEPENDS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  foreach(src IN LISTS ARG_SOURCES)
    if(NOT EXISTS ${src})
      message(WARNING "fuzz target ${name}: ${src} is missing")
      return()
    endif()
  endforeach()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 15)
  endif()
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPENDS})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus_${name})
  set(seed_args)
  if(ARG_SEEDS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/data/${ARG_SEEDS})
    set(seed_args ${CMAKE_SOURCE_DIR}/tests/data/${ARG_SEEDS})
  endif()
  add_test(NAME fuzz.${name}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   $<TARGET_FILE:fuzz_${name}> -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048
                   -timeout=10 -print_final_stats=0 ${corpus} ${seed_args})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300
                       FIXTURES_REQUIRED fuzz_corpus_${name})
  add_test(NAME fuzz.${name}.corpus COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus})
  set_tests_properties(fuzz.${name}.corpus PROPERTIES FIXTURES_SETUP fuzz_corpus_${name})
endfunction()

# A library of ours that uses Qt: no sanitizer instrumentation of its own (Qt is not built
# with it), but it links the sanitizer runtime when the Qt-free libraries below it carry it.
function(rizazive_qt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(rizazive_${name} STATIC ${ARG_SOURCES})
  set_target_properties(rizazive_${name} PROPERTIES AUTOMOC ON)
  target_include_directories(rizazive_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(rizazive_${name} PUBLIC ${ARG_DEPENDS})
  rizazive_warnings(rizazive_${name})
  if(RIZAZIVE_SANITIZE)
    target_link_options(rizazive_${name} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# A test program for a Qt layer. GUI tests run under xvfb-run (OpenGL through Mesa); widget
# and model tests use the offscreen platform. Leak reports are off: Qt and Mesa keep
# allocations until exit on purpose.
function(rizazive_qt_test name)
  cmake_parse_arguments(ARG "XVFB" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(test_${name} ${ARG_SOURCES})
  set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE RIZAZIVE_TEST_DATA_DIR="${RIZAZIVE_TEST_DATA_DIR}"
                             RIZAZIVE_BUILD_DIR="${CMAKE_BINARY_DIR}")
  rizazive_warnings(test_${name})
  if(RIZAZIVE_SANITIZE)
    target_link_options(test_${name} PRIVATE -fsanitize=address,undefined)
  endif()
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1024x768x24" $<TARGET_FILE:test_${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;LIBGL_ALWAYS_SOFTWARE=1"
                         TIMEOUT 600 LABELS gui)
  else()
    add_test(NAME ${name} COMMAND $<TARGET_FILE:test_${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;QT_QPA_PLATFORM=offscreen"
                         TIMEOUT 600)
  endif()
endfunction()
