# The Debian package, `make package`: huewick_<version>_<arch>.deb with CPack. The binaries'
# library dependencies come from dpkg-shlibdeps. There are no maintainer scripts: the desktop
# database, the icon cache, man-db and AppStream are refreshed by their own dpkg triggers.
set(HUEWICK_MAINTAINER "The Huewick developers <huewick@users.noreply.github.com>")

# The copyright file and a changelog, as Debian policy asks of every package.
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/huewick)
execute_process(COMMAND date -u -R -d "${HUEWICK_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE HUEWICK_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME huewick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${HUEWICK_MAINTAINER})
set(CPACK_PACKAGE_VENDOR "The Huewick developers")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# Folders as Debian has them (0755), whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its image readers as plugins at run time, which dpkg-shlibdeps does not see: the
# package depends on the packages that hold the SVG, WebP and TIFF readers this build found
# (libqt6svg6 on Debian 12, qt6-svg-plugins from Debian 13 on; qt6-image-formats-plugins).
find_program(DPKG_QUERY_EXECUTABLE dpkg-query)
set(plugin_packages)
if(DPKG_QUERY_EXECUTABLE AND QT6_INSTALL_PREFIX AND QT6_INSTALL_PLUGINS)
  foreach(plugin qsvg qwebp qtiff)
    set(plugin_file ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/imageformats/lib${plugin}.so)
    if(EXISTS ${plugin_file})
      execute_process(COMMAND ${DPKG_QUERY_EXECUTABLE} --search ${plugin_file}
                      OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                      RESULT_VARIABLE owner_status)
      if(owner_status EQUAL 0 AND owner MATCHES "^([a-z0-9.+-]+)(:[a-z0-9]+)?: ")
        list(APPEND plugin_packages ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES plugin_packages)
list(JOIN plugin_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Qt's Wayland platform, so that Huewick runs natively on a Wayland desktop (through XWayland it
# cannot read the screen); which platform a session uses stays Qt's choice (QT_QPA_PLATFORM).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/huewick/huewick")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour tool in the system tray: palettes and readable themes")
# CPack puts the summary on the first line itself: this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Huewick lives in the system tray; one click opens a panel that starts from
one source colour, picked from the screen or typed, and derives from it, in
the OKLCH colour space, a descriptive name, five harmonies, a monochromatic
set, a tonal scale and a light and a dark interface theme whose text and fills
are corrected to readable contrast.
.
A click on a swatch copies the colour; Save + Install keeps the palette and
installs it as a GIMP palette that GIMP, Inkscape, Krita, Scribus, Aseprite
and LibreOffice read. huewick-cli gives the same palettes to scripts, as
JSON, CSS, design tokens, a Tailwind config or a GIMP palette.")
# The files' dates in the package: the build's one date (packaging/clampdates.cmake), and
# SOURCE_DATE_EPOCH for what CPack writes itself.
set(CPACK_HUEWICK_SOURCE_DATE_EPOCH ${HUEWICK_SOURCE_DATE_EPOCH})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/clampdates.cmake)
include(CPack)
