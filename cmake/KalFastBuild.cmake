# A build made once and thrown away (CI, scripts/test on a fresh machine):
# precompiled Qt, standard and test-framework headers, no debug information,
# test code compiled without optimisation, the LLVM linker where installed,
# and test binaries run in a few shards each instead of one process per test.
# Off by default, so a developer's incremental build, the compiler cache and
# `ctest -R <test>` work test by test; `ctest -L <folder>` works either way.
# A precompiled header can hide an include a file forgot: a developer's
# build still finds it.
# Libraries and test binaries compile their files in batches (a unity
# build): loading the precompiled header (and, for tests, instantiating the
# test framework) cost a file several seconds of its own, most of its compile
# time. A file-local name two files of one target both define is a compile
# error here that the developers' build does not see: the README's test
# command builds this way, so it shows there. KAL_UNITY_BATCH=0 compiles each
# target as one file, which shows every such pair at once.
option(KAL_FAST_BUILD "Precompiled headers, no debug information, sharded test runs" OFF)
# The fuzz build (fuzz/) compiles the libraries again with clang and the
# sanitizers, for one run too: it sets KAL_PRECOMPILE_HEADERS to take the
# precompiled headers alone, keeping its own debug information and options.
set(KAL_TEST_SHARDS 4 CACHE STRING "Shards each test binary runs in when KAL_FAST_BUILD is on")
# Each batch loads a precompiled header of some 150-200 MB, which costs a
# core about two seconds whatever the batch holds: batches of 32 load it
# half as often as batches of 8.
set(KAL_UNITY_BATCH 32 CACHE STRING "Files compiled as one when KAL_FAST_BUILD is on (0: a whole target)")

if(KAL_FAST_BUILD)
    # After the build type's -g, so it wins.
    add_compile_options(-g0)
endif()
if(KAL_FAST_BUILD OR KAL_PRECOMPILE_HEADERS)
    # The compiler cache takes precompiled headers only when told their
    # defines and times may be trusted. Paths below the checkout are hashed
    # relative to it, so a clone anywhere on the machine (a CI run's fresh
    # clone) finds what an earlier clone compiled.
    if(CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${CCACHE_PROGRAM})
    endif()
endif()
if(KAL_FAST_BUILD)
    # Qt Test defines each test binary's own source and build folder as
    # absolute paths: the compiler refuses a precompiled header made under
    # another define, and the cache cannot share an object whose command holds
    # the clone's path. No test looks them up, so none is defined.
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
    # The LLVM linker links the test binaries in a fraction of the time of
    # the default one (scripts/setup installs it).
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld KAL_HAVE_LLD)
    if(KAL_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
    # Test code compiles with clang where installed (scripts/setup installs
    # it): the test framework's templates cost gcc about twice clang's time,
    # and test code is most of the build. The program's code stays with gcc.
    # The launcher (cmake/kal-test-cxx) swaps the compiler, so the test
    # targets keep the project's flags and gcc still links them;
    # compile_commands.json names no launcher: scripts/check-includes takes
    # the compiler from KAL_TEST_CLANGXX and checks files with it, on the
    # test code's precompiled header.
    find_program(KAL_TEST_CLANGXX clang++)
    if(KAL_TEST_CLANGXX)
        set(KAL_TEST_CXX_LAUNCHER ${CMAKE_COMMAND} -E env KAL_CLANGXX=${KAL_TEST_CLANGXX})
        if(CCACHE_PROGRAM)
            list(APPEND KAL_TEST_CXX_LAUNCHER
                CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} KAL_CCACHE=${CCACHE_PROGRAM})
        endif()
        list(APPEND KAL_TEST_CXX_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/kal-test-cxx)
    endif()
endif()

# kal_test_code(<target>): in a fast build, the target is test code and
# compiles with clang where installed.
function(kal_test_code target)
    if(KAL_FAST_BUILD AND KAL_TEST_CXX_LAUNCHER)
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${KAL_TEST_CXX_LAUNCHER}")
    endif()
endfunction()

# The headers each kind of target precompiles. The platform layer (base) sees
# Qt Core only, and core code never sees a Widgets header, not even through
# its precompiled one.
set(KAL_PCH_std
    <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <map> <memory>
    <mutex> <optional> <set> <string> <unordered_map> <utility> <vector>)
set(KAL_PCH_base ${KAL_PCH_std}
    <QByteArray> <QString> <QStringList> <QList> <QHash> <QMap> <QVariant> <QObject>
    <QFile> <QFileInfo> <QDir>)
set(KAL_PCH_core ${KAL_PCH_base}
    <QPoint> <QRect> <QSize> <QColor> <QFont> <QPainter> <QImage>)
set(KAL_PCH_ui ${KAL_PCH_core}
    <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QCheckBox>
    <QBoxLayout> <QGridLayout> <QGroupBox> <QMenu> <QAction> <QMdiArea> <QMdiSubWindow>
    <QAbstractScrollArea> <QMainWindow> <QListWidget> <QSpinBox> <QRadioButton>)
# The test kinds' headers serve test code and the benchmarks alone: compiled
# by clang in a fast build, they would not load into a gcc compile (nor a gcc
# one into clang's).
set(KAL_PCH_testcore ${KAL_PCH_core} <gtest/gtest.h> <gmock/gmock.h>)
set(KAL_PCH_testgui ${KAL_PCH_ui} <gtest/gtest.h> <gmock/gmock.h>)

# A target whose sources and their headers declare no Qt class (no
# Q_OBJECT, Q_GADGET or Q_NAMESPACE) needs no moc run: in a fast build its
# automatic moc step and the empty file it compiles go. The scan is made at
# each configure, which the test command runs every time.
function(_kal_moc_only_where_needed target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        get_filename_component(stem "${path}" NAME_WLE)
        get_filename_component(folder "${path}" DIRECTORY)
        foreach(file "${path}" "${folder}/${stem}.h" "${folder}/${stem}_p.h")
            if(EXISTS "${file}")
                file(STRINGS "${file}" qt_class REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
                if(qt_class)
                    return()
                endif()
            endif()
        endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# kal_fast_build_target(<target> <kind>): the first target of a kind compiles
# the kind's header; the others reuse it (their compile flags are the same).
function(kal_fast_build_target target kind)
    if(NOT KAL_FAST_BUILD AND NOT KAL_PRECOMPILE_HEADERS)
        return()
    endif()
    if(KAL_FAST_BUILD)
        # Test code runs once per build: optimising it costs more compile
        # time than it saves at run time. The code under test is optimised
        # lightly: -O2's further passes cost a quarter of its compile time
        # and save the suite only seconds. The developers' build compiles
        # everything at the build type's level.
        if(NOT kind MATCHES "^test")
            target_compile_options(${target} PRIVATE -O1)
        endif()
        if(kind MATCHES "^test")
            target_compile_options(${target} PRIVATE -O0)
            kal_test_code(${target})
            # A fixture in an anonymous namespace is named in the batch's
            # later files as if in a header; that is what batching does, not
            # a fault. Only gcc warns of it (and clang knows no such flag).
            if(NOT KAL_TEST_CXX_LAUNCHER)
                target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
            endif()
        endif()
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KAL_UNITY_BATCH})
    endif()
    get_property(owner GLOBAL PROPERTY KAL_PCH_OWNER_${kind})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${KAL_PCH_${kind}})
        set_property(GLOBAL PROPERTY KAL_PCH_OWNER_${kind} ${target})
    endif()
    if(KAL_FAST_BUILD)
        _kal_moc_only_where_needed(${target})
    endif()
    # Loading a precompiled header costs seconds; a target without Qt
    # classes of its own gets an empty moc file, not worth that.
    if(NOT kind STREQUAL "ui")
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
            TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()

# kal_add_tests(<target> <label>): every test of the binary its own ctest test,
# or, in a fast build, the binary in KAL_TEST_SHARDS shards (GoogleTest's
# sharding: each shard runs every n-th test in one process), in an order
# shuffled anew each run, so a test that needs its neighbours shows; the
# output names the seed that repeats the order (--gtest_random_seed).
function(kal_add_tests target label)
    if(NOT KAL_FAST_BUILD)
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS ${label})
        return()
    endif()
    math(EXPR last "${KAL_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${target}/${shard} COMMAND ${target})
        set_tests_properties(${target}/${shard} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${KAL_TEST_SHARDS};GTEST_SHARD_INDEX=${shard};GTEST_SHUFFLE=1"
            TIMEOUT 900 LABELS ${label})
    endforeach()
endfunction()
