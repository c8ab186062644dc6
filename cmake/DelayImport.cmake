# Makes a delay-import library for a system DLL from the toolchain's import
# library: the DLL is then loaded on the first call of one of its functions, not
# when the library is loaded.
#   cmake -DNM=<nm> -DDLLTOOL=<dlltool> -DIMPORT_LIB=<libX.a> -DDLL=<X.dll> -DOUTPUT=<libX_delay.a> -P DelayImport.cmake
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIB} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[ \t]I __imp_[A-Za-z0-9_@?$]+" imports "${symbols}")
set(def "LIBRARY ${DLL}\nEXPORTS\n")
foreach(entry ${imports})
  string(REGEX REPLACE "^[ \t]I __imp_" "" name "${entry}")
  string(APPEND def "    ${name}\n")
endforeach()
get_filename_component(base ${OUTPUT} NAME_WE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/${base}.def "${def}")
execute_process(COMMAND ${DLLTOOL} --input-def ${folder}/${base}.def --dllname ${DLL} --output-delaylib ${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)
