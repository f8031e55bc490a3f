# bf_module(NAME DEPS ...): a static library from the .cpp files of the calling folder.
# Headers are included as "platform/core/game_object.h", "match/game_controller.h", ... A module
# sees only its own folder and the folders of the modules it links (directly or through them):
# each module publishes an include root of its own that holds just its folder, so an include of
# an undeclared folder does not compile.
function(bf_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/module-include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A module of headers only (or one still being written).
    add_library(bf_${name} INTERFACE)
    target_include_directories(bf_${name} INTERFACE ${root})
    target_link_libraries(bf_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(bf_${name} STATIC ${sources})
  target_include_directories(bf_${name} PUBLIC ${root})
  target_link_libraries(bf_${name} PUBLIC ${ARG_DEPS})
endfunction()

# bf_test(NAME SOURCES ... LIBS ...): one GoogleTest executable, run by CTest as one test.
function(bf_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  foreach(src ${ARG_SOURCES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} AND NOT EXISTS ${src})
      message(FATAL_ERROR "test ${name}: source ${src} is missing")
    endif()
  endforeach()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "test ${name}: no sources")
  endif()
  add_executable(test_${name} ${ARG_SOURCES})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND test_${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "BF_ASSETS=${CMAKE_SOURCE_DIR}/assets;BF_BIN=${CMAKE_BINARY_DIR}/bin;BF_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# bf_bench(NAME SOURCES ... LIBS ...): a Google Benchmark suite, build/bin/bench_NAME.
function(bf_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
