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
  target_compile_definitions(${name} PRIVATE DROVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             DROVIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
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
