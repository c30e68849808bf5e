# SPDX-License-Identifier: MIT
# The package's metadata, from the version of project(): the one changelog,
# debian/changelog (checked against it, compressed for a plain install), the metainfo file for software
# centres, and the manual pages with the version in their title lines.
# Included by install.cmake, which installs what this makes.

# The date of a changelog trailer (" -- Name <address>  Mon, 21 Dec 2026 ...")
# as YYYY-MM-DD, into the variable OUT.
function(zorps_trailer_date trailer out)
  if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "debian/changelog: the latest entry's trailer has no date: ${trailer}")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(year ${CMAKE_MATCH_3})
  string(REGEX REPLACE "^0" "" day ${day})
  set(months "Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec")
  list(FIND months ${name} month)
  if(month LESS 0)
    message(FATAL_ERROR "debian/changelog: no such month in the latest entry's date: ${trailer}")
  endif()
  math(EXPR month "${month} + 1")
  foreach(part month day)
    if(${part} LESS 10)
      set(${part} 0${${part}})
    endif()
  endforeach()
  set(${out} ${year}-${month}-${day} PARENT_SCOPE)
endfunction()

# The version is the one of project() in CMakeLists.txt; the changelog's
# latest entry must be for it, and its date is the release date of the
# metainfo file.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog ZORPS_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT ZORPS_CHANGELOG_TOP MATCHES "^zorps \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not start with \"zorps (VERSION) ...\": ${ZORPS_CHANGELOG_TOP}")
endif()
# The upstream part of the version, without a Debian revision ("-1") should
# the package one day have one.
string(REGEX REPLACE "-[^-]*$" "" zorps_changelog_version "${CMAKE_MATCH_1}")
if(NOT zorps_changelog_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's latest entry is for ${zorps_changelog_version}, the project is ${PROJECT_VERSION}: "
                      "add an entry for ${PROJECT_VERSION} at its top")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog ZORPS_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
zorps_trailer_date("${ZORPS_CHANGELOG_TRAILER}" ZORPS_RELEASE_DATE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/io.github.zorps.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/io.github.zorps.metainfo.xml @ONLY)

# The manual pages name the version in their title line; they get the one of
# project() here, whatever their source says.
foreach(zorps_page zorps.6 zorps-words.1)
  file(READ ${PROJECT_SOURCE_DIR}/docs/man/${zorps_page} zorps_text)
  string(REGEX REPLACE "(\\.TH [^\n]*)\"zorps [^\"]*\"" "\\1\"zorps ${PROJECT_VERSION}\"" zorps_text "${zorps_text}")
  if(NOT zorps_text MATCHES "\\.TH [^\n]*\"zorps ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "docs/man/${zorps_page} has no \"zorps VERSION\" in its .TH line")
  endif()
  zorps_write_if_changed(${CMAKE_BINARY_DIR}/man/${zorps_page} "${zorps_text}")
endforeach()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/debian/changelog ${CMAKE_CURRENT_LIST_DIR}/io.github.zorps.metainfo.xml.in
             ${PROJECT_SOURCE_DIR}/docs/man/zorps.6 ${PROJECT_SOURCE_DIR}/docs/man/zorps-words.1)

# Debian keeps the changelog compressed, with gzip -9n (no file name, no time
# stamp, so it comes out the same on every build).
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2.part\" && mv -f \"$2.part\" \"$2\"" gzip
          ${PROJECT_SOURCE_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
