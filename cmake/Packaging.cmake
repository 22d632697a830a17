# A Debian package of what `install` lays down: `cpack -G DEB` in a build
# folder (tools/package.sh does the build and this). The shared libraries the
# programs (and the drovix-ocr helper) link are declared by dpkg-shlibdeps; what is loaded at run time
# rather than linked (QML modules, Qt plugins, the speech service and its
# voice, OCR data, fonts, the sound server's GStreamer sink) is declared by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tazzle)
set(CPACK_PACKAGE_VENDOR "Quillmoor")
set(CPACK_PACKAGE_CONTACT "Quillmoor <tazzle@quillmoor.cn>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "啵啵鲸 — a desktop pet that shows your portfolio's return for the day")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# CPack's own library scan runs `file` on each of the thousands of artwork
# files (minutes); asking dpkg-shlibdeps about the two programs is the same
# answer in a second.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake CONTENT [=[
if(CPACK_GENERATOR STREQUAL "DEB")
  set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
  file(MAKE_DIRECTORY "${work}/debian")
  file(WRITE "${work}/debian/control" "Source: tazzle\n\nPackage: tazzle\nArchitecture: any\n")
  execute_process(COMMAND dpkg-shlibdeps -O --ignore-missing-info -e$<TARGET_FILE:tazzle> -e$<TARGET_FILE:drovix-invoke>
    -e$<TARGET_FILE:drovix-ocr>
    WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE linked RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(FATAL_ERROR "dpkg-shlibdeps: ${why}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=" "" linked "${linked}")
  string(STRIP "${linked}" linked)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${linked}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
]=])
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, \
qml6-module-qtquick-templates, qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel, \
qml6-module-qtqml-workerscript, qt6-wayland, qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng, \
tesseract-ocr-chi-sim, tesseract-ocr-eng, fonts-noto-cjk, fonts-noto-core, gstreamer1.0-pulseaudio")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, xdg-utils")
include(CPack)
