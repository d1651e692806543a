# tonalis_add_test(<name> SOURCES <files…> LIBS <targets…> [PARTS <n>])
# One QtTest executable per area, registered with CTest and run on the offscreen platform; its main()
# comes from TestMain.h (tests/support).
#
# A program too long for one run inside a minute is split into n parts: it is still built once,
# and CTest runs it n times as <name>1 to <name>n, each entry passing its part ("-part <k>"), which
# the test reads through kub::test::part().
#
# Every test compiles with the same Qt modules, so all of them share one precompiled header of
# QtTest and the widgets (parsing <QTest> alone takes seconds per file). Qt Test defines the test's
# own folders, which differ from test to test and would void the shared header, so they go; a test
# that needs its folder names it itself.
set(tonalis_test_options -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)

# The same for the widget code that compiles file by file (the editors, the editor host, the
# benchmarks): one precompiled header of the widgets, which a target takes with
# tonalis_use_widgets_pch(<target>).
add_library(tonalis_widgets_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
target_link_libraries(tonalis_widgets_pch PRIVATE Qt6::Widgets)
target_precompile_headers(tonalis_widgets_pch PRIVATE <QtWidgets>)
set_target_properties(tonalis_widgets_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
function(tonalis_use_widgets_pch target)
    target_precompile_headers(${target} REUSE_FROM tonalis_widgets_pch)
endfunction()
add_library(tonalis_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
target_link_libraries(tonalis_test_pch PRIVATE Qt6::Test Qt6::Widgets)
target_compile_options(tonalis_test_pch PRIVATE ${tonalis_test_options})
target_precompile_headers(tonalis_test_pch PRIVATE <QtTest> <QtWidgets>)
set_target_properties(tonalis_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)

# A program that includes its own .moc leaves AUTOMOC's collection file empty; compiled with the
# shared header, that empty file costs as much as a real one, so it goes without.
function(tonalis_skip_pch_in_moc_collection target)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(tonalis_add_test name)
    cmake_parse_arguments(ARG "" "PARTS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets test_support ${ARG_LIBS})
    target_compile_options(${name} PRIVATE ${tonalis_test_options})
    target_precompile_headers(${name} REUSE_FROM tonalis_test_pch)
    tonalis_skip_pch_in_moc_collection(${name})
    if(ARG_PARTS)
        # The main() refuses a run without its part, or with one the program does not have.
        target_compile_definitions(${name} PRIVATE TONALIS_TEST_PARTS=${ARG_PARTS})
        foreach(part RANGE 1 ${ARG_PARTS})
            add_test(NAME ${name}${part} COMMAND ${name} -part ${part})
            list(APPEND entries ${name}${part})
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(entries ${name})
    endif()
    set_tests_properties(${entries} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# tonalis_add_sanitized_copy(<name> SOURCES <files…> LIBS <targets…>)
# A copy of readers of outside input built with the address and undefined-behaviour sanitizers,
# for their mutation tests, so that a read out of range fails the test instead of passing
# unnoticed. An object library: the test that links it holds these objects whatever else it links,
# and the plain library's object of the same source is never taken, as long as that source is an
# object of its own there (a library batched into unity sources keeps it out of the batch). Only
# the copy is instrumented: the tests keep the shared precompiled header, which a sanitized
# compile cannot use; linking brings the sanitizers' run time.
set(tonalis_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
function(tonalis_add_sanitized_copy name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} OBJECT ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    target_compile_options(${name} PRIVATE ${tonalis_sanitizers})
    target_link_options(${name} INTERFACE ${tonalis_sanitizers})
    # The readers hold no Qt objects of their own.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
