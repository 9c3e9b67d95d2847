# SPDX-License-Identifier: GPL-3.0-or-later
# Brings .ts files up to date with the sources: cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<src>
# -DTS_FILES=<a.ts;b.ts> -P Update.cmake. The update_translations target and the staleness test
# both run this, so they cannot disagree. No line numbers are kept, so moving code changes nothing;
# texts that left the sources are dropped.
foreach(var LUPDATE SOURCE_DIR TS_FILES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "Update.cmake needs -D${var}=...")
    endif()
endforeach()
execute_process(
    COMMAND ${LUPDATE} -silent -locations none -no-obsolete -no-ui-lines
            -tr-function-alias QT_TRANSLATE_NOOP+=TESSALINE_TRANSLATABLE
            -I ${SOURCE_DIR} ${SOURCE_DIR}/gui ${SOURCE_DIR}/core -ts ${TS_FILES}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${result})")
endif()
