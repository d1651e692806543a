# tonalis_add_test(<name> SOURCES <files…> LIBS <targets…>)
# One QtTest executable per area, registered with CTest and run on the offscreen platform.
function(tonalis_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    tonalis_precompile(${name} ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# ccache caches units that use a precompiled header only when told to overlook its defines.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
# The Qt and standard headers that nearly every unit parses, precompiled once and reused by the
# libraries and the tests: they share the flags that matter to it (Qt modules' defines only add
# to it). Sanitized copies define sanitizer macros of their own and parse the headers themselves.
file(WRITE ${CMAKE_BINARY_DIR}/tonalis_pch.cpp "// The unit that makes the precompiled headers.\n")
add_library(tonalis_pch OBJECT ${CMAKE_BINARY_DIR}/tonalis_pch.cpp)
target_link_libraries(tonalis_pch PRIVATE Qt6::Core)
target_precompile_headers(tonalis_pch PRIVATE
    <QByteArray> <QDebug> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QMutex>
    <QObject> <QSaveFile> <QString> <QStringList> <QTemporaryDir> <QThread> <QVariant> <QtEndian>
    <algorithm> <array> <atomic> <functional> <memory> <mutex> <optional> <vector>)

# tonalis_precompile(<target> [<libraries it links>…])
function(tonalis_precompile target)
    if(NOT "${ARGN}" MATCHES "_sanitized")
        target_precompile_headers(${target} REUSE_FROM tonalis_pch)
    endif()
endfunction()

# Every static library under <dir> reuses the precompiled headers.
function(tonalis_precompile_libraries dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            tonalis_precompile(${target} ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        tonalis_precompile_libraries(${subdir})
    endforeach()
endfunction()
