# Install rules and the Debian package (cpack -G DEB in a build folder
# configured with -DCMAKE_INSTALL_PREFIX=/usr; scripts/test-package.sh).
#
# The layout is the one the program recognises as installed
# (Installed_Files_Folder in src/core/shell/app_state.h): the programs in
# <prefix>/bin, the updater and MASTER/ with the firmware image in
# <prefix>/lib/cfq4410 (literally "lib", not the multiarch library folder).
# An installed program keeps its settings and projects in the per-user data
# folder.
set(CFQ_PACKAGE_UPDATER "" CACHE FILEPATH "Updater program the package ships in lib/cfq4410 (empty: none)")
set(CFQ_PACKAGE_FIRMWARE "" CACHE FILEPATH "Firmware image the package ships in lib/cfq4410/MASTER (empty: none)")
set(CFQ_PACKAGE_MAINTAINER "Kelvaro <support@kelvaro.example>" CACHE STRING "Maintainer named by the package")

foreach(t cfq4410 cfq4410-cli)
  if(TARGET ${t})
    install(TARGETS ${t} RUNTIME DESTINATION bin)
  endif()
endforeach()
install(DIRECTORY DESTINATION lib/cfq4410/MASTER)
if(CFQ_PACKAGE_UPDATER)
  install(PROGRAMS ${CFQ_PACKAGE_UPDATER} DESTINATION lib/cfq4410 RENAME Ethernet_Update)
endif()
if(CFQ_PACKAGE_FIRMWARE)
  install(FILES ${CFQ_PACKAGE_FIRMWARE} DESTINATION lib/cfq4410/MASTER RENAME SimQ4410.sim)
endif()
if(TARGET cfq4410)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/cfq4410.desktop DESTINATION share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/cfq4410.svg DESTINATION share/icons/hicolor/scalable/apps)
endif()

# The manual pages of both programs, made from their --help and --version by
# help2man (built when help2man is there; not for the sanitizer build, whose
# programs are no one's to install). The configurator answers both before its
# toolkit starts, so no display is needed.
find_program(CFQ_HELP2MAN help2man)
find_program(CFQ_GZIP gzip)
if(CFQ_HELP2MAN AND CFQ_GZIP AND NOT CFQ_SANITIZE)
  set(cfq_man_names
      "cfq4410-cli|configure the CFQ4410 PROFINET master / CAN converter from the command line"
      "cfq4410|configure the CFQ4410 PROFINET master / CAN converter")
  foreach(entry IN LISTS cfq_man_names)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 summary)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(cfq_man ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${cfq_man}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
              ${CFQ_HELP2MAN} --no-info --section=1 --source=Kelvaro "--name=${summary}"
              --output=${cfq_man} $<TARGET_FILE:${program}>
      COMMAND ${CFQ_GZIP} -9nf ${cfq_man}
      DEPENDS ${program}
      COMMENT "Making the manual page of ${program}")
    add_custom_target(${program}-man ALL DEPENDS ${cfq_man}.gz)
    install(FILES ${cfq_man}.gz DESTINATION share/man/man1)
  endforeach()
endif()

# The package's own documents: the copyright file and the changelog. The
# changelog's date and the copyright's year come from SOURCE_DATE_EPOCH when
# that is set (a reproducible build), else from the time of configuring.
string(TIMESTAMP CFQ_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP CFQ_COPYRIGHT_YEAR "%Y" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
if(CFQ_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${CFQ_GZIP} -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
    COMMENT "Compressing the package's changelog")
  add_custom_target(cfq4410-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/cfq4410)
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION share/doc/cfq4410)

set(CPACK_PACKAGE_NAME cfq4410)
set(CPACK_PACKAGE_VENDOR Kelvaro)
set(CPACK_PACKAGE_CONTACT "${CFQ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator of the CFQ4410 PROFINET master / CAN converter")
# Lines of the long description stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Sets up the CFQ4410 protocol converter (a PROFINET IO controller and a CAN
node) and compiles the two banks its firmware reads: the configurator
(cfq4410) and the same work from the command line (cfq4410-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CFQ_MAKER_WEB_HOST)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${CFQ_MAKER_WEB_HOST}")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
