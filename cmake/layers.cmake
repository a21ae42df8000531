# One static library a layer, and a build step that refuses includes across the layers:
#   bw_layer(<target> <layer> DIRS <folders> USES <layers it may include> LINK <libraries>)
# A layer without sources yet (an activity still to come) makes no target.
set(BW_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

function(bw_layer target layer)
    cmake_parse_arguments(L "" "" "DIRS;USES;LINK" ${ARGN})
    set(sources "")
    set(files "")
    foreach(dir ${L_DIRS})
        file(GLOB cpp CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        file(GLOB hdr CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
        list(APPEND sources ${cpp})
        list(APPEND files ${cpp} ${hdr})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${L_LINK})

    set(list_file ${CMAKE_BINARY_DIR}/layers/${layer}.files)
    string(REPLACE ";" "\n" lines "${files}")
    file(WRITE ${list_file}.new "${lines}\n")
    file(COPY_FILE ${list_file}.new ${list_file} ONLY_IF_DIFFERENT)
    set(stamp ${CMAKE_BINARY_DIR}/layers/${layer}.checked)
    string(REPLACE ";" "," uses "${L_USES}")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DALLOWED=${uses} -DFILES_LIST=${list_file}
                -DSTAMP=${stamp} -P ${BW_CHECK_INCLUDES}
        DEPENDS ${files} ${list_file} ${BW_CHECK_INCLUDES}
        COMMENT "Checking the includes of the ${layer} layer"
        VERBATIM)
    add_custom_target(${target}_layer_check DEPENDS ${stamp})
    add_dependencies(${target} ${target}_layer_check)
endfunction()
