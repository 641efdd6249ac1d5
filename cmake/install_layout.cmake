# The installed layout: a self-contained program folder <prefix>/lib/quorrel/ (executables,
# Rendlet.so, plugins/*.spi, exactly as in the build's bin/), commands in <prefix>/bin/ that
# are symbolic links into it (the program finds its folder through /proc/self/exe), and the
# desktop entry, icons and AppStream metadata under <prefix>/share/.
include(GNUInstallDirs)
set(QUORREL_INSTALL_PROGRAM_DIR lib/quorrel)
set(QUORREL_APP_ID org.quorrel.quorrel)

# quorrel_install_program(<target> [COMMAND <name>]): installs an executable into the program
# folder and, with COMMAND, a command <prefix>/bin/<name> that starts it.
function(quorrel_install_program target)
  cmake_parse_arguments(P "" "COMMAND" "" ${ARGN})
  install(TARGETS ${target} RUNTIME DESTINATION ${QUORREL_INSTALL_PROGRAM_DIR})
  if(P_COMMAND)
    set(link ${CMAKE_BINARY_DIR}/install-commands/${P_COMMAND})
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
      set(name ${target})
    endif()
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-commands)
    file(CREATE_LINK ../${QUORREL_INSTALL_PROGRAM_DIR}/${name} ${link} SYMBOLIC)
    install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()

# quorrel_add_program_icon(<target>): the program icon, one drawing rendered to the usual
# sizes; the renderings go into <target> as the Qt resources ":/icons/quorrel-<size>.png" (the
# window icon) and, with the drawing itself, into the icon theme.
find_program(QUORREL_RSVG_CONVERT rsvg-convert REQUIRED)
function(quorrel_add_program_icon target)
  set(svg ${CMAKE_SOURCE_DIR}/data/icons/quorrel.svg)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons)
  set(pngs)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${folder}/quorrel-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${QUORREL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering the ${size}x${size} program icon"
      VERBATIM)
    list(APPEND pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${QUORREL_APP_ID}.png)
  endforeach()
  qt_add_resources(${target} quorrel_icon PREFIX /icons BASE ${folder} FILES ${pngs})
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${QUORREL_APP_ID}.svg)
endfunction()

install(FILES ${CMAKE_SOURCE_DIR}/data/${QUORREL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The AppStream metadata names the program's version and where its screenshot is published.
set(QUORREL_REPOSITORY_URL "https://quorrel.example.org/quorrel" CACHE STRING
  "Where the repository is published: the AppStream homepage and screenshot are found there")
configure_file(${CMAKE_SOURCE_DIR}/data/${QUORREL_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${QUORREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${QUORREL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
