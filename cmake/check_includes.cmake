cmake_minimum_required(VERSION 3.25)
# Fails when a file includes a header of a layer its own layer may not use.
#   cmake -DLAYER=shell -DALLOWED=core,ui,phone_chrome,shell -DFILES_LIST=list.txt [-DSTAMP=f] -P ...
# FILES_LIST holds one path a line; FILES may give them directly instead.
set(allowedText "${ALLOWED}")
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
if(DEFINED FILES_LIST)
    file(STRINGS "${FILES_LIST}" FILES)
endif()

# The layer a quoted include belongs to, by its folder.
function(layer_of include out)
    if(include MATCHES "^engine/(core|ui|sdl|fakes|automation)/")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    elseif(include MATCHES "^([a-z_]+)/")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)  # a file of its own folder
    endif()
endfunction()

set(problems "")
foreach(file ${FILES})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(header ${CMAKE_MATCH_1})
            layer_of(${header} layer)
            if(layer AND NOT layer IN_LIST ALLOWED)
                string(APPEND problems
                    "${file}: includes ${header} (layer ${layer}); the ${LAYER} layer may use only: ${allowedText}\n")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*|libv4l[^>]*)>" 
               AND NOT LAYER STREQUAL "sdl")
            string(APPEND problems
                "${file}: includes <${CMAKE_MATCH_1}>; only the sdl layer may use SDL and V4L2\n")
        endif()
    endforeach()
endforeach()

if(problems)
    message(NOTICE "${problems}")  # unwrapped, one line a problem
    message(FATAL_ERROR "Layer check of ${LAYER} failed; see the README's layout section")
endif()
if(DEFINED STAMP)
    file(TOUCH "${STAMP}")
endif()
