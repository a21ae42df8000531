# One static library a layer, and a build step that refuses includes across the layers:
#   bw_layer(<target> <layer> DIRS <folders> USES <layers it may include> LINK <libraries>)
# A layer without sources yet (an activity still to come) makes no target. The step runs once
# the library is built, on the headers its compiler resolved (its depfiles), and the targets
# named in BW_LAYER_CHECKS (a global property) wait for it.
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

    # Where the compiler leaves each source's depfile (CMAKE_DEPENDS_USE_COMPILER).
    set(depfiles "")
    foreach(source ${sources})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
        list(APPEND depfiles ${CMAKE_BINARY_DIR}/CMakeFiles/${target}.dir/${rel}.o.d)
    endforeach()
    set(list_file ${CMAKE_BINARY_DIR}/layers/${layer}.files)
    set(deps_file ${CMAKE_BINARY_DIR}/layers/${layer}.depfiles)
    foreach(pair "list_file;files" "deps_file;depfiles")
        list(GET pair 0 out)
        list(GET pair 1 in)
        string(REPLACE ";" "\n" lines "${${in}}")
        file(WRITE ${${out}}.new "${lines}\n")
        file(COPY_FILE ${${out}}.new ${${out}} ONLY_IF_DIFFERENT)
    endforeach()
    set(stamp ${CMAKE_BINARY_DIR}/layers/${layer}.checked)
    string(REPLACE ";" "," uses "${L_USES}")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DALLOWED=${uses}
                -DSOURCE_ROOT=${CMAKE_SOURCE_DIR}/src -DBUILD_DIR=${CMAKE_BINARY_DIR}
                -DFILES_LIST=${list_file} -DDEPFILES_LIST=${deps_file} -DSTAMP=${stamp}
                -P ${BW_CHECK_INCLUDES}
        DEPENDS ${target} $<TARGET_FILE:${target}> ${files} ${list_file} ${deps_file}
                ${BW_CHECK_INCLUDES}
        COMMENT "Checking the includes of the ${layer} layer"
        VERBATIM)
    add_custom_target(${target}_layer_check ALL DEPENDS ${stamp})
    set_property(GLOBAL APPEND PROPERTY BW_LAYER_CHECKS ${target}_layer_check)
endfunction()
