# Each subsystem folder is one static library whose sources are the folder's
# .cpp files; adding a file needs no change here. DEPS names what the sources
# include: other libraries, pugixml::pugixml, Threads::Threads, Qt modules. A
# folder without sources has no library: declare it once it has some.
function(cfq_core_library sub)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "src/core/${sub} has no sources to build a library from")
  endif()
  set(target cfq_core_${sub})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

function(cfq_gui_library sub)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  if(NOT srcs)
    message(FATAL_ERROR "src/gui/${sub} has no sources to build a library from")
  endif()
  set(target cfq_gui_${sub})
  add_library(${target} STATIC ${srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Widgets ${ARG_DEPS})
endfunction()

# One test program per folder of tests/: tests/core/can -> test_core_can.
function(cfq_test_folder dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_support.cpp)
  add_executable(${name} ${srcs} ${extra})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE cfq_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(dir MATCHES "^gui")
    # GUI tests share one main that creates the QApplication.
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gui/gui_test_main.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test)
  endif()
  target_compile_definitions(${name} PRIVATE
    CFQ_CORPUS_DIR="${CFQ_CORPUS_DIR}"
    CFQ_TOOLS_DIR="${PROJECT_SOURCE_DIR}/tools"
    CFQ_CLI_PATH="$<TARGET_FILE:cfq4410-cli>"
    CFQ_TEST_CHILD_PATH="$<TARGET_FILE:cfq_test_child>")
  add_dependencies(${name} cfq4410-cli cfq_test_child)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${dir}")
endfunction()

# One benchmark program per bench/*_bench.cpp file.
function(cfq_bench_file file)
  get_filename_component(stem ${file} NAME_WE)
  add_executable(${stem} ${file})
  target_include_directories(${stem} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${stem} PRIVATE cfq_core benchmark::benchmark_main)
  target_compile_definitions(${stem} PRIVATE CFQ_CORPUS_DIR="${CFQ_CORPUS_DIR}")
  if(stem MATCHES "^gui_")
    # One main for the GUI benchmarks: it makes the QApplication.
    target_sources(${stem} PRIVATE ${PROJECT_SOURCE_DIR}/bench/gui_bench_main.cpp)
    target_link_libraries(${stem} PRIVATE cfq_gui_shell)
  endif()
endfunction()
