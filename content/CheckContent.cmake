# SPDX-License-Identifier: GPL-3.0-or-later
# The content rules (counts, links, reading grade, page shapes and lengths, help contexts): the
# build stops on a broken rule, and the report shows in the build log whenever the content changes.
file(GLOB_RECURSE content_check_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/checklist/*.tsv
    ${CMAKE_CURRENT_SOURCE_DIR}/jobs/*.md
    ${CMAKE_CURRENT_SOURCE_DIR}/help/*.md)
set(content_check_stamp ${CMAKE_CURRENT_BINARY_DIR}/content-check.stamp)
add_custom_command(
    OUTPUT ${content_check_stamp}
    COMMAND tessaline-tool check-content ${CMAKE_CURRENT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${content_check_stamp}
    DEPENDS tessaline-tool tessaline-content ${content_check_sources}
    COMMENT "Checking the content rules"
    VERBATIM)
add_custom_target(tessaline_content_check ALL DEPENDS ${content_check_stamp})
