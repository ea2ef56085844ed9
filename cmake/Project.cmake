# Shared build settings: warnings, sanitizers and helpers that every folder uses.

set(FISH_WARNINGS -Wall -Wextra -Werror)

if(FISH_SANITIZE)
  add_compile_options(-fsanitize=${FISH_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${FISH_SANITIZE})
endif()

if(FISH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang")
  endif()
  # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  # A sanitizer report stops the run, as in the dev build, so the fuzzer keeps the input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all
                      -fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/cmake/fuzz-ubsan-ignorelist.txt)
  add_link_options(-fsanitize=address,undefined)
endif()

# fish_library(NAME DIRS... [EXCLUDE ...] [DEPS ...]) builds a static library from
# every .cpp under the given folders (relative to the current source dir), leaving
# out the EXCLUDE subfolders (libraries of their own); a folder with no sources yet
# gives an interface library so dependents still configure.
function(fish_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${FISH_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${FISH_INCLUDE_ROOT})
endfunction()

# fish_test(NAME DIR [THREADS] DEPS...) makes one GoogleTest program from every
# .cpp in DIR and registers its cases with CTest, labelled with the program's
# name. THREADS marks a program whose cases run real threads: only those are
# built (and so run) by the ThreadSanitizer build.
function(fish_test name dir)
  cmake_parse_arguments(ARG "THREADS" "" "" ${ARGN})
  if(FISH_SANITIZE STREQUAL "thread" AND NOT ARG_THREADS)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${FISH_WARNINGS})
  target_link_libraries(${name} PRIVATE fish_test_support ${ARG_UNPARSED_ARGUMENTS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS ${name}
    DISCOVERY_TIMEOUT 60)
endfunction()

# fish_fuzzer(NAME SOURCE DEPS...) builds a libFuzzer target when fuzzing is on.
function(fish_fuzzer name source)
  if(NOT FISH_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${FISH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY FISH_FUZZERS ${name})
endfunction()

# fish_bench(NAME SOURCE DEPS...) builds a Google Benchmark program.
function(fish_bench name source)
  if(NOT FISH_BENCH)
    return()
  endif()
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${FISH_WARNINGS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARGN})
endfunction()

set(FISH_INCLUDE_ROOT ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
