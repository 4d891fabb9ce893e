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

# Precompiled <QtTest> for the tests: parsing it (all of QtCore, and the
# Gui, Widgets and Network parts that the QT_<module>_LIB definitions switch
# on) is most of a test's compile time. A precompiled header is only valid
# with the definitions and options it was made with, so the tests are
# grouped by what their libraries give them; in a group of at least
# TAVRIK_TEST_PCH_MIN tests the first makes the header and the others reuse
# it (for fewer, making it costs more than it saves). Off by default with
# ccache as compiler launcher: ccache does not cache what uses a precompiled
# header (unless configured for it), and its cache serves rebuilds better.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(pch_default OFF)
else()
  set(pch_default ON)
endif()
option(TAVRIK_TEST_PCH "Precompile <QtTest> once for the tests that compile alike" ${pch_default})
set(TAVRIK_TEST_PCH_MIN 3)

# The compile definitions and options that <libs> and the targets they link
# give their users, as one string.
function(tavrik_usage_requirements out)
  set(seen "")
  set(found "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    foreach(prop INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
      get_target_property(v ${t} ${prop})
      if(v)
        list(APPEND found "${prop}=${v}")
      endif()
    endforeach()
    get_target_property(v ${t} INTERFACE_LINK_LIBRARIES)
    if(v)
      list(APPEND queue ${v})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES found)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Files <test> in the group of the tests that link what gives the same
# definitions; the groups get their headers once every test is known.
function(tavrik_test_pch_group name)
  if(NOT TAVRIK_TEST_PCH)
    return()
  endif()
  tavrik_usage_requirements(key ${ARGN})
  string(MD5 key "${key}")
  set_property(GLOBAL APPEND PROPERTY TAVRIK_TEST_PCH_GROUPS ${key})
  set_property(GLOBAL APPEND PROPERTY TAVRIK_TEST_PCH_${key} ${name})
endfunction()

function(tavrik_test_pch_assign)
  get_property(keys GLOBAL PROPERTY TAVRIK_TEST_PCH_GROUPS)
  list(REMOVE_DUPLICATES keys)
  foreach(key ${keys})
    get_property(tests GLOBAL PROPERTY TAVRIK_TEST_PCH_${key})
    list(LENGTH tests n)
    if(n LESS TAVRIK_TEST_PCH_MIN)
      continue()
    endif()
    list(POP_FRONT tests host)
    target_precompile_headers(${host} PRIVATE <QtTest>)
    foreach(t ${host} ${tests})
      if(NOT t STREQUAL host)
        target_precompile_headers(${t} REUSE_FROM ${host})
      endif()
      # The file of AUTOMOC's output is small or empty: loading the header
      # would cost more than it saves.
      get_target_property(bindir ${t} BINARY_DIR)
      set_source_files_properties(${bindir}/${t}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${t}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
  endforeach()
endfunction()
if(TAVRIK_TEST_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavrik_test_pch_assign)
endif()

# tavrik_add_test(<name> SOURCES files... LIBS targets... [LABELS x11] [ENV k=v...])
# One QtTest executable registered with CTest. Tests run offscreen unless
# labelled x11, in which case the test runner gives them an Xvfb display.
function(tavrik_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
  tavrik_test_pch_group(${name} ${ARG_LIBS} Qt5::Test)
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
  list(FIND TAVRIK_LONG_TESTS ${name} rank)
  if(rank GREATER -1)
    math(EXPR cost "1000 - ${rank}")
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endfunction()

# The longest tests, longest first (most of their time is spent waiting on
# time-outs of the fakes). ctest -j starts tests of higher COST first; a
# fresh build folder has no timings of its own yet, and these would
# otherwise start last and run on alone at the end.
set(TAVRIK_LONG_TESTS
  test_faults_meeting test_xfyunwebapidomestic test_faults_tencent test_faults_iflytek
  test_faults_maker test_faults_update test_faults_azurefast test_mousedevice
  test_faults_azurelive test_faults_mouse test_tencentcloudspeech test_faults_translate
  test_aliyunmeetingapi test_ocrclients test_dispatch_latefinal test_dispatchdictation
  test_faults_imagehost test_texts_fit_x11 test_translators test_dispatchmeeting test_faults_ocr
  test_microsoftspeech test_webviews test_speechsdk_conformance test_httphelpers)

# lld links the many test programs several times faster than the default
# linker; without it (the lld package) the default one is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TAVRIK_HAVE_LLD)
if(TAVRIK_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Sanitizer and fuzzing builds (each in its own build folder).
#   -DTAVRIK_SANITIZE=address,undefined  every target built and linked with
#                                        those sanitizers (make test-asan)
#   -DTAVRIK_FUZZ=ON                     clang only: the libraries built for
#                                        libFuzzer with ASan and UBSan, and
#                                        the fuzz targets of tests/fuzz
set(TAVRIK_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
option(TAVRIK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
# Debug information, given after the build type's flags so that it wins.
# The sanitizer and fuzzing builds take line tables (-g1): their reports
# need the function, file and line of each frame (inlined ones too), which
# -g1 gives at a fraction of the compile and link time of full debug
# information. Other builds keep their build type's (-g for RelWithDebInfo)
# unless it is set (CI sets -g1, see .ci/run).
if(TAVRIK_FUZZ OR TAVRIK_SANITIZE)
  set(TAVRIK_DEBUG_INFO -g1 CACHE STRING "Debug information option, e.g. -g1 (empty: the build type's)")
else()
  set(TAVRIK_DEBUG_INFO "" CACHE STRING "Debug information option, e.g. -g1 (empty: the build type's)")
endif()
if(TAVRIK_DEBUG_INFO)
  add_compile_options(${TAVRIK_DEBUG_INFO})
endif()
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
