# Runs the checker on a broken fixture: it must fail and name every planted fault.
# -DCHECKER=<content_check> -DFIXTURE=<folder> -DEXPECTED=<file with one expected line each>
# [-DCLEAN=<file naming things it must not report, one a line>]
execute_process(COMMAND ${CHECKER} ${FIXTURE} OUTPUT_VARIABLE out ERROR_VARIABLE err
    RESULT_VARIABLE rc)
if(rc EQUAL 0)
    message(FATAL_ERROR "content_check passed a broken fixture:\n${out}")
endif()
file(STRINGS ${EXPECTED} expected_lines)
foreach(line IN LISTS expected_lines)
    string(FIND "${out}" "${line}" pos)
    if(pos EQUAL -1)
        message(FATAL_ERROR "content_check did not report: ${line}\n--- its output:\n${out}${err}")
    endif()
endforeach()
if(DEFINED CLEAN)
    file(STRINGS ${CLEAN} clean_lines)
    foreach(line IN LISTS clean_lines)
        string(FIND "${out}" "${line}" pos)
        if(NOT pos EQUAL -1)
            message(FATAL_ERROR "content_check reported what is sound: ${line}\n--- its output:\n${out}${err}")
        endif()
    endforeach()
endif()
