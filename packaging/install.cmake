# SPDX-License-Identifier: MIT
# The install tree and the Debian package. Under a plain prefix:
#
#   bin/zorps                  the launcher: runs the game in the player's data folder
#   bin/zorps-words            the word list tool
#   libexec/zorps/zorps        the game itself
#   share/zorps/ZWORDS.ZOR     the bundled word list, copied for each player
#   share/zorps/ZBOOK.ZOR      its opening book, for the helper of zorps-words
#   share/man/man6/zorps.6, share/man/man1/zorps-words.1 (gzipped in the package)
#   share/doc/zorps/           README.md and the docs/ pages and pictures it links;
#                              LICENSE, LICENSE-words.txt, NEWS.md (the package has
#                              debian/copyright, and NEWS.md as changelog.gz)
#   share/applications/zorps.desktop, share/icons/hicolor/scalable/apps/zorps.svg
#   share/metainfo/io.github.zorps.metainfo.xml
#   share/bash-completion/completions/zorps-words, share/bash-completion/completions/zorps
#
# The package (debian/rules) puts the launcher in games/ and the bundled list
# in share/games/zorps/ instead, as Debian keeps games.
include(GNUInstallDirs)

# Where the player's command and the game's data go, relative to the prefix
# (or absolute), as GNUInstallDirs' own directories: ZORPS_INSTALL_GAMESDIR
# holds the command zorps, ZORPS_INSTALL_GAMESDATADIR the folder zorps/ with
# the bundled list; the package sets them to games and share/games. As in
# GNUInstallDirs, a -D without a type keeps its value as given (a new PATH
# entry would take a relative value as relative to the current folder).
foreach(dir GAMESDIR GAMESDATADIR)
  get_property(zorps_type CACHE ZORPS_INSTALL_${dir} PROPERTY TYPE)
  if(zorps_type STREQUAL "UNINITIALIZED")
    set_property(CACHE ZORPS_INSTALL_${dir} PROPERTY TYPE PATH)
  endif()
endforeach()
set(ZORPS_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR} CACHE PATH "The player's command zorps (bin; games in the package)")
set(ZORPS_INSTALL_GAMESDATADIR ${CMAKE_INSTALL_DATADIR} CACHE PATH
    "Where the folder zorps/ of the game's data goes (share; share/games in the package)")
foreach(dir GAMESDIR GAMESDATADIR)
  if(IS_ABSOLUTE "${ZORPS_INSTALL_${dir}}")
    set(ZORPS_INSTALL_FULL_${dir} "${ZORPS_INSTALL_${dir}}")
  else()
    set(ZORPS_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${ZORPS_INSTALL_${dir}}")
  endif()
endforeach()

set(ZORPS_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zorps)
set(ZORPS_SHARE_DIR ${ZORPS_INSTALL_GAMESDATADIR}/zorps)
set(ZORPS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zorps)

# The launcher finds the game and the list relative to itself, so the tree
# works under any prefix (cmake --install --prefix, DESTDIR, the package).
file(RELATIVE_PATH ZORPS_GAME_FROM_BIN ${ZORPS_INSTALL_FULL_GAMESDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zorps/zorps)
file(RELATIVE_PATH ZORPS_LIST_FROM_BIN ${ZORPS_INSTALL_FULL_GAMESDIR} ${ZORPS_INSTALL_FULL_GAMESDATADIR}/zorps/ZWORDS.ZOR)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zorps.sh.in ${CMAKE_BINARY_DIR}/launcher/zorps @ONLY)

# Writes FILE only when CONTENT differs from what it holds, so an unchanged
# file keeps its time and is not installed again.
function(zorps_write_if_changed file content)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${content}")
endfunction()

option(ZORPS_INSTALL_NOTICES "Install LICENSE, the word list's licence and NEWS.md with the docs" ON)

# The manual pages and the metainfo, with the version.
include(${CMAKE_CURRENT_LIST_DIR}/metadata.cmake)

install(TARGETS zorps RUNTIME DESTINATION ${ZORPS_GAME_DIR})
install(TARGETS zorps-words RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/zorps DESTINATION ${ZORPS_INSTALL_GAMESDIR})
install(FILES ${CMAKE_BINARY_DIR}/ZWORDS.ZOR ${CMAKE_BINARY_DIR}/ZBOOK.ZOR DESTINATION ${ZORPS_SHARE_DIR})
install(FILES ${CMAKE_BINARY_DIR}/man/zorps.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/man/zorps-words.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README and what it links (the pages of docs/ and their pictures), in
# the layout of the source tree, so every link of the installed README holds.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ZORPS_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${ZORPS_DOC_DIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.svg" PATTERN "*.png" PATTERN "man" EXCLUDE)
if(ZORPS_INSTALL_NOTICES)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/LICENSE-words.txt ${PROJECT_SOURCE_DIR}/NEWS.md
          DESTINATION ${ZORPS_DOC_DIR})
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorps.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorps.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/io.github.zorps.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorps-words.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zorps-words)
# The game finds the bundled list, for the day's word, relative to its own program.
file(RELATIVE_PATH ZORPS_LIST_FROM_GAME ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zorps ${ZORPS_INSTALL_FULL_GAMESDATADIR}/zorps/ZWORDS.ZOR)
target_compile_definitions(zorps PRIVATE ZORPS_LIST_FROM_GAME="${ZORPS_LIST_FROM_GAME}")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorps.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zorps)
