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
# gives an interface library so dependents still configure. Every folder must exist:
# a library never stands for a folder that is not there.
function(fish_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "Library ${name}: no folder ${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    endif()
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

# The environment of a test program that runs a Java virtual machine in process (one
# variable: gtest_discover_tests cannot pass a list). The JVM keeps its own allocations
# until the process ends, so LeakSanitizer passes over those made inside libjvm (and only
# those); ThreadSanitizer does not follow libjvm's own calls of malloc, free and the like,
# whose order the JVM keeps by means it cannot see. The JVM also takes SIGSEGV for its
# own null checks and safepoints and hands on the faults that are not its own; that needs
# ASan's allow_user_segv_handler=1, its default (with 0 the JVM dies at its first null check).
if(FISH_SANITIZE STREQUAL "thread")
  set(FISH_JVM_TEST_ENVIRONMENT "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan-jvm.supp")
else()
  set(FISH_JVM_TEST_ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-jvm.supp:print_suppressions=0")
endif()

# fish_test(NAME DIR [THREADS] [JVM] DEPS...) makes one GoogleTest program from every
# .cpp in DIR and registers its cases with CTest, labelled with the program's
# name. THREADS marks a program whose cases run real threads: only those are
# built (and so run) by the ThreadSanitizer build. JVM marks a program that runs a
# Java virtual machine (see FISH_JVM_TEST_ENVIRONMENT).
function(fish_test name dir)
  cmake_parse_arguments(ARG "THREADS;JVM" "" "" ${ARGN})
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
  set(environment)
  if(ARG_JVM)
    set(environment ENVIRONMENT "${FISH_JVM_TEST_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS ${name} ${environment}
    DISCOVERY_TIMEOUT 60)
endfunction()

# fish_test_run(NAME TEST ENV...) runs every case of the JVM test program NAME in one
# process, as the CTest test TEST, with the extra environment ENV.
function(fish_test_run name test)
  if(NOT TARGET ${name})
    return()
  endif()
  add_test(NAME ${test} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${test} PROPERTIES LABELS ${name} ENVIRONMENT "${FISH_JVM_TEST_ENVIRONMENT};${ARGN}")
endfunction()

# The JDK that the Java boundary builds against: jni.h for the client, javac for the
# desktop Java side and libjvm for the in-process virtual machine, all from one home,
# so the class files suit the virtual machine that loads them.
find_path(FISH_JDK_HOME bin/javac
          PATHS $ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64 /usr/lib/jvm/default-java
          NO_DEFAULT_PATH REQUIRED)
find_program(FISH_JAVAC javac PATHS ${FISH_JDK_HOME}/bin NO_DEFAULT_PATH REQUIRED)
find_library(FISH_LIBJVM jvm PATHS ${FISH_JDK_HOME}/lib/server NO_DEFAULT_PATH REQUIRED)

# fish_java_classes(NAME DEFINE SOURCES...) compiles the Java sources with javac at
# build time into a classes folder of the build tree. NAME is an interface target that
# builds them first and gives its dependents DEFINE, the folder's path.
function(fish_java_classes name define)
  set(classes ${CMAKE_CURRENT_BINARY_DIR}/java/${name})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/java/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
    COMMAND ${FISH_JAVAC} -encoding UTF-8 -Xlint:all -Werror -d ${classes} ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARGN}
    COMMENT "Compiling the Java classes ${name}"
    VERBATIM)
  add_custom_target(${name}_files ALL DEPENDS ${stamp})
  add_library(${name} INTERFACE)
  target_compile_definitions(${name} INTERFACE ${define}="${classes}")
  add_dependencies(${name} ${name}_files)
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
