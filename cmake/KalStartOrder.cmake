# The program's own start-up code placed together. Every page of code the
# start reads for the first time costs it a page fault (tens of
# microseconds on a virtual machine), and the start runs some 600 of the
# program's functions, which the linker otherwise leaves scattered over all
# of its code. The LLVM linker puts the code of the functions
# cmake/start-order.txt names (scripts/start-order writes it) first: inline
# and template functions have a section each, the others move with their
# file's code. Where that linker is missing, or the list is stale, the
# program is the same; only its start reads more pages.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KAL_HAVE_LLD)
set(KAL_START_ORDER ${CMAKE_CURRENT_LIST_DIR}/start-order.txt)

# kal_order_start(<target>): links the target with its start-up code first.
function(kal_order_start target)
    if(NOT KAL_HAVE_LLD)
        return()
    endif()
    target_link_options(${target} PRIVATE -fuse-ld=lld
        LINKER:--symbol-ordering-file=${KAL_START_ORDER} LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KAL_START_ORDER})
endfunction()
