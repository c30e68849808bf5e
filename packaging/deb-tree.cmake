# SPDX-License-Identifier: MIT
# Run by cpack on the staged tree before it makes the package.
#
# A package in section games keeps the player's command in games/: a build
# configured for another layout is refused (packaging/make-deb.sh configures
# one that fits).
file(GLOB staged_games "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/zorps")
if(NOT staged_games)
  message(FATAL_ERROR "This build installs zorps in ${CPACK_ZORPS_GAMESDIR}/, not in games/: "
                      "make the package with packaging/make-deb.sh, or configure with "
                      "-DZORPS_INSTALL_GAMESDIR=games -DZORPS_INSTALL_GAMESDATADIR=share/games")
endif()

# Compresses FILE in place as Debian does, with gzip -9n (no file name, no
# time stamp, so the package comes out the same on every build).
function(zorps_gzip file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

# Debian keeps manual pages compressed.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man*/*")
foreach(page IN LISTS pages)
  if(NOT page MATCHES "\\.gz$")
    zorps_gzip("${page}")
  endif()
endforeach()

# So is the documentation larger than 4 kB but the copyright file, as
# Debian's dh_compress leaves it.
file(GLOB docs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/zorps/*")
foreach(doc IN LISTS docs)
  file(SIZE "${doc}" size)
  if(size GREATER 4096 AND NOT doc MATCHES "(\\.gz|/copyright)$")
    zorps_gzip("${doc}")
  endif()
endforeach()

# The programs lose the compiler's .comment and .note sections too, as
# Debian's dh_strip removes them (cpack has stripped the symbols already).
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/libexec/*")
foreach(program IN LISTS programs)
  file(READ "${program}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_ZORPS_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip ${program} failed")
    endif()
  endif()
endforeach()
