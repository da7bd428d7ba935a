# Run at install time (from cmake/Install.cmake): writes the share server's systemd unit for the
# prefix being installed to, and puts its settings file beside the system's others. Under the
# prefix /usr (the package) the settings go to /etc/default; under any other prefix, to PREFIX/etc.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(sysconfdir /etc)
else()
    set(sysconfdir ${CMAKE_INSTALL_PREFIX}/etc)
endif()
set(SMUDGE_SHARE_SERVER ${CMAKE_INSTALL_PREFIX}/${bindir}/smudge-share-server)
set(SMUDGE_SHARE_ENVIRONMENT_FILE ${sysconfdir}/default/smudge-share-server)
configure_file(${template} ${staging}/smudge-share-server.service @ONLY)
file(INSTALL DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system TYPE FILE
     FILES ${staging}/smudge-share-server.service ${socket_file})
file(INSTALL DESTINATION ${sysconfdir}/default TYPE FILE RENAME smudge-share-server FILES ${default_file})
