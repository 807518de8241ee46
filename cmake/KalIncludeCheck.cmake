# Writes a Ninja file that compiles every header and every source file of
# the program each on its own (syntax only), so that a file which uses a name
# it does not include fails even where the fast build compiles it in a batch
# behind files that include it. The tests' headers are compiled on their own
# too; the tests' source files only in a developer's build, which compiles
# each file on its own: on their own they would cost more than the whole
# fast build of the tests.
#
#   cmake -DBUILD=<configured fast build> -DOUT=<folder of the check>
#         [-DFILES=<file;...>] [-DTEST_CXX=<compiler>] -P cmake/KalIncludeCheck.cmake
#   ninja -C <OUT>
#
# Each file is compiled on the test code's precompiled header (Qt, the
# standard library and the test framework), which the fast build has made
# already: parsing those headers again took each file seconds. A file that
# forgets one of those is found by a developer's build, not here; what a
# file includes of the project is parsed as the file includes it. Ninja's record in OUT keeps what passed:
# a file is compiled again only when it or a file it reads changes.
# FILES (absolute paths) limits the check to those files.
# TEST_CXX names the compiler that made that header (a fast build's clang,
# which the compile commands do not name); the program's files are checked
# with it too, so a file clang refuses or warns about (the fuzz build
# compiles them with clang) fails here.
cmake_minimum_required(VERSION 3.20)

if(NOT BUILD OR NOT OUT)
    message(FATAL_ERROR "usage: cmake -DBUILD=<build folder> -DOUT=<check folder> [-DFILES=...] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
get_filename_component(OUT "${OUT}" ABSOLUTE)
# The sources the build was configured from.
file(STRINGS "${BUILD}/CMakeCache.txt" root REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
string(REGEX REPLACE "^[^=]*=" "" root "${root}")

set(wanted "")
foreach(f IN LISTS FILES)
    get_filename_component(f "${f}" ABSOLUTE BASE_DIR "${root}")
    list(APPEND wanted "${f}")
endforeach()

# Ninja needs '$', ':' and ' ' escaped in paths.
function(ninja_path out path)
    string(REPLACE "$" "$$" path "${path}")
    string(REPLACE ":" "$:" path "${path}")
    string(REPLACE " " "$ " path "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The search paths (-I, -isystem) and defines of a compile command (the
# build's paths hold no blanks).
function(search_paths out cmd)
    string(REGEX MATCHALL " (-I|-isystem |-D)[^ ]+" paths "${cmd}")
    list(JOIN paths "" paths)
    set(${out} "${paths}" PARENT_SCOPE)
endfunction()

# CMake writes one entry a few lines long: "directory", "command", "file",
# each on a line of its own, JSON-escaped. Collected: each source file with
# its search paths, the search paths of each folder's files, and the command
# of a test batch that loads the precompiled header of the widgets' tests.
file(STRINGS "${BUILD}/compile_commands.json" lines REGEX "^  \"(directory|command|file)\": ")
set(cmd "")
set(base "")
set(sources "")
set(system_paths "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^  \"([a-z]+)\": \"(.*)\",?$" _ "${line}")
    set(key "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    string(REPLACE "\\\"" "\"" value "${value}")
    string(REPLACE "\\\\" "\\" value "${value}")
    if(key STREQUAL "directory")
        continue()
    elseif(key STREQUAL "command")
        set(cmd "${value}")
        continue()
    endif()
    set(file "${value}")
    set(held "")
    if(file MATCHES "/Unity/unity_[^/]*\\.cxx$")
        file(STRINGS "${file}" includes REGEX "^#include \"")
        foreach(inc IN LISTS includes)
            string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" src "${inc}")
            list(APPEND held "${src}")
        endforeach()
    elseif(file MATCHES "^${root}/(src|tests|bench)/")
        set(held "${file}")
    endif()
    if(NOT held OR NOT cmd)
        continue()
    endif()
    if(NOT base AND file MATCHES "^${root}/tests/" AND cmd MATCHES " -DQT_WIDGETS_LIB "
        AND cmd MATCHES " -DQT_TESTLIB_LIB " AND cmd MATCHES " -include [^ ]+cmake_pch\\.hxx")
        set(base "${cmd}")
    endif()
    search_paths(paths "${cmd}")
    foreach(src IN LISTS held)
        if(NOT DEFINED paths_${src})
            set(paths_${src} "${paths}")
            list(APPEND sources "${src}")
        endif()
        # A folder's headers are read by the files of every target built
        # from it: with all their search paths and defines.
        get_filename_component(folder "${src}" DIRECTORY)
        string(REGEX MATCHALL " [^ ]+( [^ -][^ ]*)?" flags "${paths}")
        list(APPEND folder_paths_${folder} ${flags})
        list(REMOVE_DUPLICATES folder_paths_${folder})
        # A folder of shared headers alone (bench/common) takes those of
        # its neighbours.
        string(REGEX REPLACE "/[^/]+$" "" parent "${folder}")
        list(APPEND neighbour_paths_${parent} ${flags})
        list(REMOVE_DUPLICATES neighbour_paths_${parent})
        string(REGEX MATCHALL " -isystem [^ ]+" system "${paths}")
        list(APPEND system_paths ${system})
    endforeach()
    set(cmd "")
endforeach()
# Shared headers (the tests' common ones) also use what only the targets
# that include them link: they see every library's headers.
list(REMOVE_DUPLICATES system_paths)
list(JOIN system_paths "" system_paths)
if(NOT base)
    message(FATAL_ERROR "include check: ${BUILD} is no fast build with test code (KAL_FAST_BUILD=ON)")
endif()

# The batch command without its output, input and search paths; the test
# compiler in place of the one it names.
string(REGEX REPLACE " -o [^ ]+" "" base "${base}")
string(REGEX REPLACE " -c [^ ]+" "" base "${base}")
string(REGEX REPLACE " (-I|-isystem |-D)[^ ]+" "" base "${base}")
if(TEST_CXX)
    string(REGEX REPLACE "^[^ ]+" "${TEST_CXX}" base "${base}")
endif()
string(REPLACE "$" "$$" base "${base}")

# Headers: those of the folders the build compiles.
set(headers "")
foreach(top src tests bench)
    file(GLOB_RECURSE found "${root}/${top}/*.h")
    foreach(h IN LISTS found)
        get_filename_component(folder "${h}" DIRECTORY)
        string(REGEX REPLACE "/[^/]+$" "" parent "${folder}")
        if(NOT DEFINED folder_paths_${folder} AND DEFINED neighbour_paths_${parent})
            set(folder_paths_${folder} ${neighbour_paths_${parent}})
        endif()
        if(DEFINED folder_paths_${folder})
            list(APPEND headers "${h}")
        endif()
    endforeach()
endforeach()

# The project header a source file includes first, when nothing but
# comments and blank lines comes before it.
function(first_include out file)
    set(${out} "" PARENT_SCOPE)
    file(STRINGS "${file}" head LIMIT_COUNT 40)
    get_filename_component(folder "${file}" DIRECTORY)
    foreach(line IN LISTS head)
        if(line MATCHES "^[ \t]*$" OR line MATCHES "^[ \t]*//")
            continue()
        endif()
        if(line MATCHES "^#include \"([^\"]+)\"")
            foreach(dir IN ITEMS "${folder}" "${root}/src")
                if(EXISTS "${dir}/${CMAKE_MATCH_1}")
                    get_filename_component(found "${dir}/${CMAKE_MATCH_1}" ABSOLUTE)
                    set(${out} "${found}" PARENT_SCOPE)
                    break()
                endif()
            endforeach()
        endif()
        return()
    endforeach()
endfunction()

set(fail "|| { echo \"$in does not compile on its own: include what it uses (the batched build hid it)\"; exit 1; }")
set(ninja "# generated by cmake/KalIncludeCheck.cmake\n")
string(APPEND ninja "rule alone\n  command = $cmd -fsyntax-only -MD -MF $out.d -MT $out -c $in && : > $out ${fail}\n"
    "  depfile = $out.d\n  deps = gcc\n  description = On its own: $in\n\n")
set(checked 0)

# The program's source files; test code is compiled on its own only in the
# developers' build (see the head of this file). A source file that
# includes a header first compiles that header on its own on the way: the
# header is not compiled a second time.
set(program "")
set(first "")
foreach(src IN LISTS sources)
    if(src MATCHES "^${root}/src/")
        list(APPEND program "${src}")
        first_include(header "${src}")
        list(APPEND first "${header}")
    endif()
endforeach()
set(files "")
foreach(header IN LISTS headers)
    if(NOT header IN_LIST first OR header IN_LIST wanted)
        list(APPEND files "${header}")
    endif()
endforeach()
list(APPEND files ${program})
foreach(file IN LISTS files)
    if(wanted AND NOT file IN_LIST wanted)
        continue()
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    if(file MATCHES "\\.h$")
        list(JOIN folder_paths_${folder} "" paths)
        set(cmd "${base}${paths}${system_paths} -x c++-header")
    else()
        set(cmd "${base}${paths_${file}}")
    endif()
    file(RELATIVE_PATH rel "${root}" "${file}")
    ninja_path(in "${file}")
    ninja_path(stamp "${OUT}/${rel}.ok")
    string(APPEND ninja "build ${stamp}: alone ${in}\n  cmd = cd ${BUILD} && ${cmd}\n")
    math(EXPR checked "${checked} + 1")
endforeach()

file(MAKE_DIRECTORY "${OUT}")
set(target "${OUT}/build.ninja")
set(old "")
if(EXISTS "${target}")
    file(READ "${target}" old)
endif()
if(NOT old STREQUAL ninja) # unchanged, it keeps Ninja's record of what passed
    file(WRITE "${target}" "${ninja}")
endif()
message(STATUS "include check: ${checked} files")
