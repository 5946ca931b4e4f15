# The Debian package (scripts/package): the window, the command line, the local eSocial service and
# the capture tool, a desktop entry with its icon, the README and a commented settings example.
include(GNUInstallDirs)

install(TARGETS esocial_window esocial-cli esocial-sim esocial-captura
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/esocial.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/esocial.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/esocial)

# The settings example is written by the program itself, so it names every key it reads; the
# folders it defaults to the program's are those of the installed program.
set(settings_example ${CMAKE_BINARY_DIR}/esocial.ini)
set(installed_programs /usr/${CMAKE_INSTALL_BINDIR})
add_custom_command(OUTPUT ${settings_example}
                   COMMAND ${PROJECT_SOURCE_DIR}/cmake/settings-example $<TARGET_FILE:esocial-cli>
                           $<TARGET_FILE_DIR:esocial-cli> ${installed_programs} ${settings_example}
                   DEPENDS esocial-cli ${PROJECT_SOURCE_DIR}/cmake/settings-example
                   COMMENT "Exemplo comentado de esocial.ini")
add_custom_target(settings_example ALL DEPENDS ${settings_example})
install(FILES ${settings_example} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/esocial/exemplos)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME esocial)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Equipe do Transmissor eSocial <suporte@transmissor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Transmissor eSocial: eventos da folha de pagamento montados, assinados e enviados")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries the programs link come from dpkg-shlibdeps; what they load at run time
# is named here: Qt's platform plugins for the window, xmlsec's OpenSSL engine, the ODBC drivers
# of the payroll databases and a token's PKCS#11 module.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libxmlsec1-openssl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "odbc-postgresql, tdsodbc")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "opensc")
include(CPack)
