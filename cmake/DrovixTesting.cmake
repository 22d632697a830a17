# drovix_add_test(NAME SOURCES a_test.cpp ... LIBS lib ... [QT] [TIMEOUT S] [LOCKS name ...])
# One GoogleTest executable per feature, run by CTest. QT tests get a
# QGuiApplication from the shared main (tests/qt_test_main.cpp) and a virtual
# display of their own (tools/own-display.sh). LOCKS names what a test shares
# with others in the one test session and must not share at the same time:
#   session-bus  a name on the session bus (notifications, file manager), or the
#                whole program, which talks to those names
#   keyring      the session's Secret Service collection
if(DROVIX_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  # The folders tests read from, in one small object (host/testing/test_paths.h).
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/drovix_test_paths.h CONTENT
    "#pragma once\n#define DROVIX_TEST_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\"\n#define DROVIX_TEST_BINARY_DIR \"${PROJECT_BINARY_DIR}\"\n")
  add_library(drovix_test_paths STATIC ${PROJECT_SOURCE_DIR}/host/testing/test_paths.cpp)
  target_include_directories(drovix_test_paths PUBLIC ${PROJECT_SOURCE_DIR}/host/testing
    PRIVATE ${PROJECT_BINARY_DIR}/generated)
endif()

function(drovix_add_test name)
  if(NOT DROVIX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "TIMEOUT" "SOURCES;LIBS;LOCKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} drovix_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  target_link_libraries(${name} PRIVATE drovix_test_paths)
  if(T_QT)
    # A display of its own, so window tests run side by side under ctest -j.
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/own-display.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
  endif()
endfunction()
