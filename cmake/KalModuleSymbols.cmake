# Run (cmake -P) once a module the program opens at run time is linked:
# writes what the program must provide for it, from the module's dynamic
# symbols. NM, MODULE, DYNAMIC_LIST and EXTERN_SCRIPT are given.
#
# - DYNAMIC_LIST (the linker's --dynamic-list): the names the program
#   exports. Those the module leaves undefined, and the data it defines only
#   weakly (the static variables of inline functions, template statics): the
#   module then uses the program's one copy, never a second of its own.
# - EXTERN_SCRIPT: the undefined names again, as a linker script that makes
#   the program link the objects defining them even where nothing of its own
#   calls them.
#
# Names with a version (name@Qt_6, name@GLIBC_2.2.5) come from the shared
# libraries the module links itself and are not the program's to provide.
execute_process(COMMAND ${NM} -D ${MODULE} OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" lines "${table}")
set(exported "")
set(undefined "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9a-f ]* ([A-Za-z]) ([^ ]+)$")
        continue()
    endif()
    set(kind ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(name MATCHES "@")
        continue()
    endif()
    if(kind STREQUAL "U")
        string(APPEND undefined "    ${name}\n")
        string(APPEND exported "    ${name};\n")
    elseif(kind STREQUAL "V" OR kind STREQUAL "u")
        string(APPEND exported "    ${name};\n")
    endif()
endforeach()

# Written only when changed, so a module relinked with the same needs does
# not relink the program.
function(write_if_changed path text)
    if(EXISTS ${path})
        file(READ ${path} old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE ${path} "${text}")
endfunction()
write_if_changed(${DYNAMIC_LIST} "{\n${exported}};\n")
write_if_changed(${EXTERN_SCRIPT} "EXTERN(\n${undefined})\n")
