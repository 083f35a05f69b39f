# Install rules: `cmake --install` puts the portable program folder under the prefix (the
# executables beside system/, database/ and files/, with the drawn graphics, the language files and
# the sample import file). With -DRIZAZIVE_PACKAGE=ON (scripts/package) the desktop's share is added
# for the Debian package built by CPack: the launchers in /usr/bin, the applications menu entry,
# the icon in the hicolor theme and the kiosk start, a systemd user service installed disabled.
# The package's program folder carries system/installed: the program never writes there, whoever
# starts it (root could), and keeps each user's data in that user's own folder.
if(NOT TARGET rizazive)
  return()
endif()

option(RIZAZIVE_PACKAGE "Add the desktop integration under /usr to the install rules (the Debian package)" OFF)
set(RIZAZIVE_PACKAGE_PREFIX /opt/rizazive CACHE STRING "Where the Debian package puts the program folder")
set(RIZAZIVE_PACKAGE_BUILD "" CACHE STRING "The commit count the package's version ends with (scripts/package sets it)")

install(TARGETS rizazive RUNTIME DESTINATION .)
if(TARGET rizazive-admin)
  install(TARGETS rizazive-admin RUNTIME DESTINATION .)
endif()
# Only what the build draws and stages: a build folder's own system/var/ stays out.
foreach(part lan dat shared)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/system/${part} DESTINATION system OPTIONAL)
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/files/ DESTINATION files)
if(RIZAZIVE_PACKAGE)
  # Never written: each user's folder is seeded from the package's defaults.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/installed DESTINATION system)
else()
  # The folders a portable program writes into, empty, so the folder is complete.
  install(CODE "foreach(d system/var database files)
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${d}\")
endforeach()")
endif()

if(RIZAZIVE_PACKAGE)
  # The launchers: symbolic links, so the program still finds its installed folder.
  set(launchers ${CMAKE_BINARY_DIR}/packaging/bin)
  file(MAKE_DIRECTORY ${launchers})
  file(CREATE_LINK ${RIZAZIVE_PACKAGE_PREFIX}/rizazive ${launchers}/rizazive SYMBOLIC)
  file(CREATE_LINK ${RIZAZIVE_PACKAGE_PREFIX}/rizazive-admin ${launchers}/rizazive-admin SYMBOLIC)
  install(FILES ${launchers}/rizazive ${launchers}/rizazive-admin DESTINATION /usr/bin)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/rizazive.desktop DESTINATION /usr/share/applications)
  foreach(size 48 64 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/rizazive.png
            DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/rizazive-kiosk.service DESTINATION /usr/lib/systemd/user)

  # The version: the project's with the commit count, so a package of a later commit is newer.
  set(package_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0)
  if(PROJECT_VERSION_PATCH)
    set(package_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
  endif()
  if(RIZAZIVE_PACKAGE_BUILD)
    string(APPEND package_version +git${RIZAZIVE_PACKAGE_BUILD})
  endif()
  set(package_maintainer "ORBEX rizazive team <rizazive@orbex.example>")

  # What every Debian package carries in /usr/share/doc: the copyright and a changelog (this one
  # names the version and when it was built), compressed as dpkg expects.
  set(package_doc ${CMAKE_BINARY_DIR}/packaging/doc)
  file(MAKE_DIRECTORY ${package_doc})
  string(TIMESTAMP package_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${package_doc}/changelog "rizazive (${package_version}) unstable; urgency=medium

  * Built from the project's sources, version ${package_version}.

 -- ${package_maintainer}  ${package_date}
")
  execute_process(COMMAND gzip -9nf ${package_doc}/changelog)
  install(FILES ${package_doc}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/debian/copyright
          DESTINATION /usr/share/doc/rizazive)
  # The manual pages of the two commands.
  foreach(page rizazive rizazive-admin)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.1 ${package_doc}/${page}.1 COPYONLY)
    execute_process(COMMAND gzip -9nf ${package_doc}/${page}.1)
    install(FILES ${package_doc}/${page}.1.gz DESTINATION /usr/share/man/man1)
  endforeach()
  # What lintian is told on purpose, each with its reason in the file.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides DESTINATION /usr/share/lintian/overrides
          RENAME rizazive)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME rizazive)
  set(CPACK_PACKAGE_VENDOR ORBEX)
  set(CPACK_PACKAGE_VERSION ${package_version})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ruvu Vuveradava, a touch-screen dart-tournament manager")
  set(CPACK_PACKAGE_DESCRIPTION "Draws single- and double-knockout brackets, queues the matches onto
the venue's dart machines, takes each result with one touch and pays out the
prize money. Installed in ${RIZAZIVE_PACKAGE_PREFIX}, which the program never
writes; each user's data lives in ~/.local/share/rizazive, a kiosk account's
may live in the venue folder /var/lib/rizazive.")
  set(CPACK_PACKAGING_INSTALL_PREFIX ${RIZAZIVE_PACKAGE_PREFIX})
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${package_maintainer}")
  # The venue folder and its group (postinst), the venue folder gone on purge (postrm).
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
                                         ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The shared libraries the executables link (dpkg-shlibdeps), and what is loaded only at run
  # time: the Mesa drivers behind OpenGL and the font the drawn texts fall back to. The xcb
  # platform plugin comes with libqt6gui6.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # passwd: groupadd in postinst.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libglx-mesa0, fonts-dejavu-core, passwd")
  # sqlite3 backs up the databases while the program runs; xvfb-run is not needed at a venue.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sqlite3")
  include(CPack)
endif()
