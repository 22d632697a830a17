# drovix_add_panel(NAME [RULES a.cpp a.h ...] [LIBS lib ...] [VIEW b.cpp b.h ...] [QML C.qml ...]
#                  [TESTS a_rules_test.cpp ...] [TEST_LIBS lib ...] [QT_TESTS])
# One panel folder, NAME, files named relative to it. RULES are the panel's
# rules without a window: a static library drovix_panel_NAME (plain C++, no
# QObject, so it needs no moc) over the shared panel texts and the LIBS it
# builds on. VIEW (view-models and other QObject pieces) and QML join the one
# Drovix.Panels module, drovix_panels, which the caller has made already.
# TESTS become panels_NAME_test against the rules (QT_TESTS when they need a
# QGuiApplication); window tests, which share a few programs across panels,
# are declared by the caller.
function(drovix_add_panel name)
  cmake_parse_arguments(P "QT_TESTS" "" "RULES;LIBS;VIEW;QML;TESTS;TEST_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  list(TRANSFORM P_RULES PREPEND ${name}/)
  list(TRANSFORM P_VIEW PREPEND ${name}/)
  list(TRANSFORM P_QML PREPEND ${name}/)
  list(TRANSFORM P_TESTS PREPEND ${name}/)
  add_library(drovix_panel_${name} STATIC ${P_RULES})
  target_include_directories(drovix_panel_${name} PUBLIC ${dir})
  target_link_libraries(drovix_panel_${name} PUBLIC drovix_viewkit ${P_LIBS})
  if(P_VIEW)
    target_sources(drovix_panels PRIVATE ${P_VIEW})
  endif()
  if(P_QML)
    qt_target_qml_sources(drovix_panels QML_FILES ${P_QML})
  endif()
  target_link_libraries(drovix_panels PUBLIC drovix_panel_${name})
  if(P_TESTS)
    if(P_QT_TESTS)
      drovix_add_test(panels_${name}_test QT SOURCES ${P_TESTS} LIBS drovix_panel_${name} ${P_TEST_LIBS})
    else()
      drovix_add_test(panels_${name}_test SOURCES ${P_TESTS} LIBS drovix_panel_${name} ${P_TEST_LIBS})
    endif()
  endif()
endfunction()
