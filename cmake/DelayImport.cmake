# Import libraries that bind a system DLL at the first call into it instead of at the program's
# start. Loading a DLL costs a run its start-up work (and under Wine a good part of a run that only
# changes the wallpaper), so the DLLs that only some runs need are bound when they are used.
#
# varonel_delay_imports(VARIABLE dll...) makes build/delay/lib<dll>-delay.a for each DLL, with
# every function of the toolchain's own import library, and sets VARIABLE to them and the
# toolchain's delay-load helper, to be linked in place of the usual import libraries.
function(varonel_delay_imports variable)
    set(libraries)
    foreach(dll IN LISTS ARGN)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${dll}.a
                        OUTPUT_VARIABLE import OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${import}" OR NOT EXISTS "${import}")
            message(FATAL_ERROR "no import library for ${dll}")
        endif()
        set(folder ${CMAKE_BINARY_DIR}/delay)
        set(definitions ${folder}/${dll}.def)
        set(library ${folder}/lib${dll}-delay.a)
        add_custom_command(
            OUTPUT ${library}
            COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPORT=${import} -DDLL=${dll}.dll
                    -DOUT=${definitions} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ExportsOf.cmake
            COMMAND ${CMAKE_DLLTOOL} --input-def ${definitions} --dllname ${dll}.dll
                    --output-delaylib ${library}
            DEPENDS ${import} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ExportsOf.cmake
            COMMENT "Delay-load import library for ${dll}.dll"
            VERBATIM)
        add_custom_target(varonel_delay_${dll} DEPENDS ${library})
        add_library(varonel_delayed_${dll} STATIC IMPORTED GLOBAL)
        set_target_properties(varonel_delayed_${dll} PROPERTIES IMPORTED_LOCATION ${library})
        add_dependencies(varonel_delayed_${dll} varonel_delay_${dll})
        list(APPEND libraries varonel_delayed_${dll})
    endforeach()
    set(${variable} ${libraries} delayimp PARENT_SCOPE)
endfunction()
