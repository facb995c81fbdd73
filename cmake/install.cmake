# What `cmake --install` puts under the prefix, laid out as a desktop expects:
#   bin/defuse, bin/defuse-content        the game and the content tool
#   lib/defuse/                           the engine and game libraries (private to the game)
#   share/defuse/content, share/defuse/fonts
#   share/applications/defuse.desktop, share/icons/hicolor/<n>x<n>/apps/defuse.png
# The installed programs find their libraries through a RUNPATH relative to themselves
# ($ORIGIN), so an installation runs wherever the prefix is, without the build tree.
include(GNUInstallDirs)
set(DEFUSE_INSTALL_LIBDIR "${CMAKE_INSTALL_LIBDIR}/defuse")
set(DEFUSE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/defuse")
file(RELATIVE_PATH defuse_bin_to_lib "/${CMAKE_INSTALL_BINDIR}" "/${DEFUSE_INSTALL_LIBDIR}")

# Every engine and game library and the content tool's checks; the libraries only tests link
# (the harnesses, "*testing") stay in the build tree.
set(defuse_installed_libraries)
foreach(dir engine game apps)
  defuse_libraries_under(${PROJECT_SOURCE_DIR}/${dir} libs)
  foreach(lib ${libs})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" AND NOT lib MATCHES "testing$")
      list(APPEND defuse_installed_libraries ${lib})
    endif()
  endforeach()
endforeach()
set_target_properties(${defuse_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${defuse_installed_libraries} LIBRARY DESTINATION ${DEFUSE_INSTALL_LIBDIR} NAMELINK_SKIP)

set(defuse_programs defuse)
if(TARGET defuse-content)
  list(APPEND defuse_programs defuse-content)
endif()
set_target_properties(${defuse_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${defuse_bin_to_lib}")
install(TARGETS ${defuse_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${DEFUSE_INSTALL_DATADIR}/content)
# The two faces the game draws its text with, from the system's DejaVu fonts, so that an
# installation shows its text on a machine without them.
find_file(DEFUSE_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(DEFUSE_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
install(FILES ${DEFUSE_FONT_REGULAR} ${DEFUSE_FONT_BOLD} DESTINATION ${DEFUSE_INSTALL_DATADIR}/fonts)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/defuse.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/defuse_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME defuse.png)
endforeach()
