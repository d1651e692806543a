# Writes the revision the program is built from (the short commit id, or "unknown" outside a git
# checkout) into OUT_DIR/revision.txt and compiles it into OUT_CPP as the resource ":/revision.txt".
# Run at every build; both files are touched only when the revision changed, so nothing rebuilds
# otherwise.
#   cmake -DSOURCE_DIR=… -DOUT_DIR=… -DOUT_CPP=… -DRCC=… -P WriteRevision.cmake
execute_process(COMMAND git rev-parse --short HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR NOT revision)
    set(revision "unknown")
endif()

set(text "${OUT_DIR}/revision.txt")
set(old "")
if(EXISTS "${text}")
    file(READ "${text}" old)
endif()
if(old STREQUAL "${revision}\n" AND EXISTS "${OUT_CPP}")
    return()
endif()
file(WRITE "${text}" "${revision}\n")
file(WRITE "${OUT_DIR}/revision.qrc" "<RCC><qresource prefix=\"/\"><file>revision.txt</file></qresource></RCC>\n")
execute_process(COMMAND "${RCC}" --name revision --output "${OUT_CPP}" "${OUT_DIR}/revision.qrc"
                COMMAND_ERROR_IS_FATAL ANY)
