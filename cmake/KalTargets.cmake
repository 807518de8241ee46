# Helpers every folder uses to declare its libraries and tests.
#
# A subsystem folder declares a GUI-free library (core_<name>) and, where it has
# widgets, a Qt Widgets library (ui_<name>). The umbrella targets `core` and `ui`
# link all of them. A test binary links only what it names, so one folder's
# unfinished code does not stop another folder's tests from building.

define_property(GLOBAL PROPERTY KAL_CORE_LIBS BRIEF_DOCS "core libraries" FULL_DOCS "core libraries")
define_property(GLOBAL PROPERTY KAL_UI_LIBS BRIEF_DOCS "ui libraries" FULL_DOCS "ui libraries")

function(_kal_target_name out name prefix)
    string(REPLACE "/" "_" flat "${name}")
    set(${out} "${prefix}_${flat}" PARENT_SCOPE)
endfunction()

# kal_core_library(<name> SOURCES ... [DEPS ...])
# GUI-free: Qt Core and Gui only, never Widgets.
function(kal_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    _kal_target_name(target ${name} core)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPS})
    if(NOT name STREQUAL "platform")
        target_link_libraries(${target} PUBLIC platform)
    endif()
    kal_fast_build_target(${target} core)
    set_property(GLOBAL APPEND PROPERTY KAL_CORE_LIBS ${target})
endfunction()

# kal_ui_library(<name> SOURCES ... [DEPS ...])
function(kal_ui_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    _kal_target_name(target ${name} ui)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::PrintSupport platform ${ARG_DEPS})
    kal_fast_build_target(${target} ui)
    set_property(GLOBAL APPEND PROPERTY KAL_UI_LIBS ${target})
endfunction()

# kal_test(<folder> SOURCES ... [DEPS ...] [GUI] [NO_MODEL])
# One GoogleTest binary per tests/<folder>, labelled with the folder. GUI tests get a QApplication,
# the others a QGuiApplication; both run offscreen with a temporary KAL_HOME,
# and every test runs inside the guard of the program-wide state, but for
# NO_MODEL binaries, whose code under test has no such state.
function(kal_test folder)
    cmake_parse_arguments(ARG "GUI;NO_MODEL" "" "SOURCES;DEPS" ${ARGN})
    _kal_target_name(target ${folder} test)
    add_executable(${target} ${ARG_SOURCES})
    if(ARG_GUI)
        target_link_libraries(${target} PRIVATE testmain_gui)
        kal_fast_build_target(${target} testgui)
    else()
        target_link_libraries(${target} PRIVATE testmain_core)
        kal_fast_build_target(${target} testcore)
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Qt6::Test)
    if(NOT ARG_NO_MODEL)
        target_link_libraries(${target} PRIVATE teststate)
    endif()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    kal_add_tests(${target} ${folder})
endfunction()

function(kal_finish_umbrella_targets)
    get_property(core_libs GLOBAL PROPERTY KAL_CORE_LIBS)
    get_property(ui_libs GLOBAL PROPERTY KAL_UI_LIBS)
    add_library(core INTERFACE)
    target_link_libraries(core INTERFACE platform ${core_libs})
    add_library(ui INTERFACE)
    target_link_libraries(ui INTERFACE ${ui_libs} core Qt6::Widgets)
endfunction()

# kal_provide_for_module(<program> <module>): the program exports what the
# module (opened with dlopen) names of it, and links the objects that define
# those names even where the program itself does not call them.
function(kal_provide_for_module program module)
    set(list ${CMAKE_CURRENT_BINARY_DIR}/${module}.dynamic-list)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${module}-extern.ld)
    add_custom_command(OUTPUT ${list} ${script}
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DMODULE=$<TARGET_FILE:${module}>
            -DDYNAMIC_LIST=${list} -DEXTERN_SCRIPT=${script} -P ${PROJECT_SOURCE_DIR}/cmake/KalModuleSymbols.cmake
        DEPENDS ${module} ${PROJECT_SOURCE_DIR}/cmake/KalModuleSymbols.cmake
        COMMENT "Symbols ${program} provides for ${module}")
    add_custom_target(${program}_${module}_symbols DEPENDS ${list} ${script})
    add_dependencies(${program} ${program}_${module}_symbols)
    target_link_options(${program} PRIVATE LINKER:--dynamic-list=${list} ${script})
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${list} ${script})
endfunction()
