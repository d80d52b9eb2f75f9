# cmake -DNM=nm -DIMPORT=libx.a -DDLL=x.dll -DOUT=x.def -P ExportsOf.cmake
# Writes the module definition of the functions an import library names (its __imp_ symbols).
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " I __imp_[^\r\n]+" imports "${symbols}")
list(TRANSFORM imports REPLACE " I __imp_" "")
list(REMOVE_DUPLICATES imports)
list(SORT imports)
if(NOT imports)
    message(FATAL_ERROR "${IMPORT} names no function")
endif()
list(JOIN imports "\n" lines)
file(WRITE ${OUT} "LIBRARY ${DLL}\nEXPORTS\n${lines}\n")
