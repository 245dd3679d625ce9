# Installing Vorlin as a desktop program, and its Debian package (scripts/package).
include(GNUInstallDirs)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS vorlin vorlinctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Opened by the program from lib/vorlin beside its bin folder.
install(TARGETS vorlin_atspi LIBRARY DESTINATION lib/vorlin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/skins/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlin/skins)
install(FILES ${CMAKE_BINARY_DIR}/app/sample.mdb DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlin)
install(FILES ${packaging}/vorlin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/icons/vorlin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The icon at the theme's sizes, drawn from the SVG when rsvg-convert is there.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icons)
  foreach(size 16 32 48 64 128)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/vorlin.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${packaging}/icons/vorlin.svg -o ${png}
      DEPENDS ${packaging}/icons/vorlin.svg VERBATIM)
    list(APPEND icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${icons})
endif()

# Manual pages and the package's documents, compressed as Debian wants them.
find_program(GZIP gzip REQUIRED)
set(docs)
foreach(page vorlin.1 vorlinctl.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP} -9nc ${packaging}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${packaging}/man/${page} VERBATIM)
  list(APPEND docs ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The Russian page of the program.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/ru/vorlin.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/ru
  COMMAND ${GZIP} -9nc ${packaging}/man/ru/vorlin.1 > ${CMAKE_BINARY_DIR}/man/ru/vorlin.1.gz
  DEPENDS ${packaging}/man/ru/vorlin.1 VERBATIM)
list(APPEND docs ${CMAKE_BINARY_DIR}/man/ru/vorlin.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/ru/vorlin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${GZIP} -9nc ${packaging}/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${packaging}/changelog VERBATIM)
list(APPEND docs ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(package_documents ALL DEPENDS ${docs})
install(FILES ${packaging}/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorlin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vorlin developers <maintainers@users.noreply.c-seed-1e529492.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "satellite receivers and their service codes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vorlin keeps a base of satellite receivers and their service codes: type the
start of a name, pick the receiver, read its codes. Update files are applied
by hand or from an update server; in administration mode additions, changes
and deletions are written as an update file for others. The interface is
drawn with skins of its own. vorlinctl reads and changes the base from the
command line and imports bases kept in Microsoft Access.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What is not linked but used: libraries opened when first needed (libcurl
# when an update is fetched, libxml2 when an update file is read, ICU when a
# letter beyond ASCII is folded, mdbtools when an Access file is imported,
# GIO when the file browser asks for file types, FreeType with the first
# font, fontconfig when a font is not among the answers kept, libjpeg when a
# JPEG picture is read, libpng when a picture is written), the
# fonts that draw the interface, xdg-open for the links. ICU's package carries the version its
# headers had here, as the names looked up in it do.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PACKAGED_ICU REQUIRED icu-uc)
string(REGEX MATCH "^[0-9]+" icu_major "${PACKAGED_ICU_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4 | libcurl3-gnutls, libxml2, libicu${icu_major}, libmdb3, libglib2.0-0, libfreetype6, libfontconfig1, libjpeg62-turbo, libpng16-16, fonts-liberation2, xdg-utils, shared-mime-info")
# libpq only for bases on a PostgreSQL server (opened when the first is);
# without it such a base is refused with a message that says so.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpq5")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
