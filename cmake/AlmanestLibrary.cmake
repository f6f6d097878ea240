# The files of a folder and of its sub-folders, leaving out every sub-folder that is a library of its own (one
# with its own CMakeLists.txt).
function(almanest_glob_tree out dir pattern)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/${pattern})
  file(GLOB_RECURSE nested_lists ${dir}/*/CMakeLists.txt)
  foreach(nested ${nested_lists})
    get_filename_component(nested_dir ${nested} DIRECTORY)
    list(FILTER found EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One static library per source folder, made from every source file in it and in its feature sub-folders.
# A folder that has no sources yet becomes an interface library, so the link order stays the same.
function(almanest_add_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS;DEFINITIONS" ${ARGN})
  almanest_glob_tree(sources ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  # Headers are listed too, so that AUTOMOC sees a new Q_OBJECT header in an existing build folder.
  almanest_glob_tree(headers ${CMAKE_CURRENT_SOURCE_DIR} *.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# One test program per source library, from every test file in the matching tests/ folder and its feature
# sub-folders. QT_MAIN: the program runs inside a QApplication (for windows, timers and D-Bus).
function(almanest_add_test_program name)
  cmake_parse_arguments(ARG "QT_MAIN" "" "DEPS" ${ARGN})
  almanest_glob_tree(sources ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  if(NOT sources)
    return()
  endif()
  almanest_glob_tree(headers ${CMAKE_CURRENT_SOURCE_DIR} *.h)
  list(APPEND sources ${headers})
  if(ARG_QT_MAIN)
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/qt/QtTestMain.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
  else()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} almanest_test_support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The test environment goes through `env` as the launcher: gtest_discover_tests would split an ENVIRONMENT
  # list and keep only its first entry.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;TZ=Asia/Shanghai;LANG=C.UTF-8;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen;ALMANEST_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests DISCOVERY_TIMEOUT 60)
endfunction()
