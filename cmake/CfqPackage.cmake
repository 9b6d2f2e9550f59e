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

# The manual page of the command-line tool, made from its --help and
# --version by help2man (built when help2man is there; not for the sanitizer
# build, whose tool is no one's to install).
find_program(CFQ_HELP2MAN help2man)
find_program(CFQ_GZIP gzip)
if(CFQ_HELP2MAN AND CFQ_GZIP AND NOT CFQ_SANITIZE)
  set(cfq_man ${CMAKE_BINARY_DIR}/man/cfq4410-cli.1)
  add_custom_command(OUTPUT ${cfq_man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CFQ_HELP2MAN} --no-info --section=1 --source=Kelvaro
            "--name=configure the CFQ4410 PROFINET master / CAN converter from the command line"
            --output=${cfq_man} $<TARGET_FILE:cfq4410-cli>
    COMMAND ${CFQ_GZIP} -9nf ${cfq_man}
    DEPENDS cfq4410-cli
    COMMENT "Making the manual page of cfq4410-cli")
  add_custom_target(cfq4410-cli-man ALL DEPENDS ${cfq_man}.gz)
  install(FILES ${cfq_man}.gz DESTINATION share/man/man1)
endif()

set(CPACK_PACKAGE_NAME cfq4410)
set(CPACK_PACKAGE_VENDOR Kelvaro)
set(CPACK_PACKAGE_CONTACT "${CFQ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator of the CFQ4410 PROFINET master / CAN converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Sets up the CFQ4410 protocol converter (a PROFINET IO controller and a CAN node) and compiles the
two banks its firmware reads: the configurator (cfq4410) and the same work from the command line
(cfq4410-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CFQ_MAKER_WEB_HOST)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${CFQ_MAKER_WEB_HOST}")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
