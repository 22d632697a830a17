# drovix_add_test(NAME SOURCES a_test.cpp ... LIBS lib ... [QT])
# One GoogleTest executable per feature, run by CTest. QT tests get a
# QGuiApplication from the shared main (tests/qt_test_main.cpp) and run under
# the display the test command starts.
if(DROVIX_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

function(drovix_add_test name)
  if(NOT DROVIX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} drovix_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE DROVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             DROVIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
