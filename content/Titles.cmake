# SPDX-License-Identifier: GPL-3.0-or-later
# The help and job-information titles, compiled by the title compiler (see
# tools/tessaline-tool/TitleCompiler.h) and placed beside the program. The build fails on any
# problem in the sources: a broken link, a missing page, a job page without its seven sections.
file(GLOB help_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/help/*.md)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/Wendlar.Hlp
    COMMAND tessaline-tool build-title ${CMAKE_CURRENT_SOURCE_DIR}/help
            -o ${CMAKE_BINARY_DIR}/Wendlar.Hlp
    DEPENDS tessaline-tool tessaline-content ${help_sources}
    COMMENT "Compiling the help topics into Wendlar.Hlp"
    VERBATIM)
add_custom_target(tessaline_help_title ALL DEPENDS ${CMAKE_BINARY_DIR}/Wendlar.Hlp)

file(GLOB job_title_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/jobs/*.md
    ${CMAKE_CURRENT_SOURCE_DIR}/jobs/front/*.md ${CMAKE_CURRENT_SOURCE_DIR}/checklist/groups.tsv
    ${CMAKE_CURRENT_SOURCE_DIR}/checklist/jobs.tsv)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/Varnelo.mvb
    COMMAND tessaline-tool build-title ${CMAKE_CURRENT_SOURCE_DIR}/jobs
            --checklist ${CMAKE_CURRENT_SOURCE_DIR}/checklist -o ${CMAKE_BINARY_DIR}/Varnelo.mvb
    DEPENDS tessaline-tool tessaline-content ${job_title_sources}
    COMMENT "Compiling the job pages into Varnelo.mvb"
    VERBATIM)
add_custom_target(tessaline_job_title ALL DEPENDS ${CMAKE_BINARY_DIR}/Varnelo.mvb)
