# SPDX-License-Identifier: MIT
# The release's metadata, from the version of project(): NEWS.md's latest
# entry must be for it (its date is the metainfo's release date), and so must
# debian/changelog's when the tree has debian/ (a tarball of the release has
# not); the metainfo file for software centres; the manual pages with the
# version in their title lines. Included by install.cmake, which installs
# what this makes.

# NEWS.md's latest entry: "## VERSION (YYYY-MM-DD)".
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS.md ZORPS_NEWS_TOP REGEX "^## " LIMIT_COUNT 1)
if(NOT ZORPS_NEWS_TOP MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS.md's latest entry does not start with \"## VERSION (YYYY-MM-DD)\": ${ZORPS_NEWS_TOP}")
endif()
set(ZORPS_RELEASE_DATE ${CMAKE_MATCH_2})
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS.md's latest entry is for ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: "
                      "add an entry for ${PROJECT_VERSION} at its top")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md)

# The package's changelog, when there is one: its latest entry packages this
# version (the upstream part, before the Debian revision "-1").
if(EXISTS ${PROJECT_SOURCE_DIR}/debian/changelog)
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog ZORPS_CHANGELOG_TOP LIMIT_COUNT 1)
  if(NOT ZORPS_CHANGELOG_TOP MATCHES "^zorps \\(([^)]+)\\) ")
    message(FATAL_ERROR "debian/changelog does not start with \"zorps (VERSION) ...\": ${ZORPS_CHANGELOG_TOP}")
  endif()
  string(REGEX REPLACE "-[^-]*$" "" zorps_changelog_version "${CMAKE_MATCH_1}")
  if(NOT zorps_changelog_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog's latest entry is for ${zorps_changelog_version}, the project is "
                        "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}-1 at its top")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/debian/changelog)
endif()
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
             ${CMAKE_CURRENT_LIST_DIR}/io.github.zorps.metainfo.xml.in
             ${PROJECT_SOURCE_DIR}/docs/man/zorps.6 ${PROJECT_SOURCE_DIR}/docs/man/zorps-words.1)
