# tavrik_folder_library(<target> [DEPS targets...])
# Builds every .cpp/.h below the calling folder (except main.cpp) into one
# static library. A folder that has no sources yet becomes an interface
# library so that dependants link it all the same.
function(tavrik_folder_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  set(has_cpp FALSE)
  foreach(s ${srcs})
    if(s MATCHES "\\.(cpp|c)$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${target} STATIC ${srcs})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tavrik_add_test(<name> SOURCES files... LIBS targets... [LABELS x11] [ENV k=v...])
# One QtTest executable registered with CTest. Tests run offscreen unless
# labelled x11, in which case the test runner gives them an Xvfb display.
function(tavrik_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set(env "TAVRIK_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "TAVRIK_BINARY_DIR=${CMAKE_BINARY_DIR}" ${ARG_ENV})
  # Every test also carries the label of its folder ("tests-cloud", ...).
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS};tests-${folder}")
  if(NOT "x11" IN_LIST ARG_LABELS)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Sanitizer and fuzzing builds (each in its own build folder).
#   -DTAVRIK_SANITIZE=address,undefined  every target built and linked with
#                                        those sanitizers (make test-asan)
#   -DTAVRIK_FUZZ=ON                     clang only: the libraries built for
#                                        libFuzzer with ASan and UBSan, and
#                                        the fuzz targets of tests/fuzz
set(TAVRIK_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
option(TAVRIK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(TAVRIK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAVRIK_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(TAVRIK_SANITIZE)
  add_compile_options(-fsanitize=${TAVRIK_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TAVRIK_SANITIZE})
endif()
