cmake_minimum_required(VERSION 3.25)
# Fails when a file of a layer uses a header of a layer its own layer may not use.
#   cmake -DLAYER=shell -DALLOWED=core,ui,phone_chrome,shell -DSOURCE_ROOT=src
#         -DFILES_LIST=list.txt [-DDEPFILES_LIST=deps.txt -DBUILD_DIR=build]
#         [-DCOMPILER=c++ -DINCLUDE_DIRS=a,b] [-DSTAMP=f] -P check_includes.cmake
# FILES_LIST holds one path a line (FILES may give them directly instead): the text of their
# includes is read, and ".." in an include is refused. DEPFILES_LIST names, a line each, the
# compiler's depfile of each source (-MD, relative paths from BUILD_DIR); the headers they
# resolved to are checked by the folder they are in, so no spelling of an include (relative,
# angled, through a macro) crosses a layer. A depfile that is not there (another generator, a
# fixture) is made with `COMPILER -MM` and INCLUDE_DIRS for the source in its place.
set(allowedText "${ALLOWED}")
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
string(REPLACE "," ";" INCLUDE_DIRS "${INCLUDE_DIRS}")
if(DEFINED FILES_LIST)
    file(STRINGS "${FILES_LIST}" FILES)
endif()
set(DEPFILES "")
if(DEFINED DEPFILES_LIST)
    file(STRINGS "${DEPFILES_LIST}" DEPFILES)
endif()
if(NOT DEFINED BUILD_DIR)
    set(BUILD_DIR "${CMAKE_CURRENT_BINARY_DIR}")
endif()
get_filename_component(SOURCE_ROOT "${SOURCE_ROOT}" ABSOLUTE)

# The layer of a path under the source root ("engine/ui/x.h", "phone/friends.h"); empty for a
# path in no layer's folder (a standard or third-party header, a file beside the folders).
function(layer_of path out)
    set(layer "")
    if(path MATCHES "^engine/(core|ui|sdl|fakes|automation)/")
        set(layer ${CMAKE_MATCH_1})
    elseif(path MATCHES "^([A-Za-z0-9_]+)/")
        # ${CMAKE_MATCH_1} in the same condition would still hold the match before this one.
        if(IS_DIRECTORY "${SOURCE_ROOT}/${CMAKE_MATCH_1}")
            set(layer ${CMAKE_MATCH_1})
        endif()
    endif()
    set(${out} "${layer}" PARENT_SCOPE)
endfunction()

function(refuse text)
    set(problems "${problems}${text}\n" PARENT_SCOPE)
endfunction()

set(problems "")

# The include lines as written.
foreach(file ${FILES})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
            continue()
        endif()
        set(header ${CMAKE_MATCH_1})
        if(header MATCHES "(^|/)\\.\\.(/|$)")
            refuse("${file}: includes ${header}: \"..\" in an include is refused; name the header from the source root")
            continue()
        endif()
        if(header MATCHES "^(SDL|libv4l)" AND NOT LAYER STREQUAL "sdl")
            refuse("${file}: includes <${header}>; only the sdl layer may use SDL and V4L2")
            continue()
        endif()
        layer_of("${header}" layer)
        if(layer AND NOT layer IN_LIST ALLOWED)
            refuse("${file}: includes ${header} (layer ${layer}); the ${LAYER} layer may use only: ${allowedText}")
        endif()
    endforeach()
endforeach()

# The headers the compiler resolved. Sources with no depfile given are preprocessed here.
set(generated "")
if(DEFINED COMPILER)
    set(flags "")
    foreach(dir ${INCLUDE_DIRS})
        list(APPEND flags "-I${dir}")
    endforeach()
    foreach(file ${FILES})
        if(NOT file MATCHES "\\.cpp$")
            continue()
        endif()
        execute_process(COMMAND "${COMPILER}" -std=c++20 -MM ${flags} "${file}"
            OUTPUT_VARIABLE deps ERROR_VARIABLE why RESULT_VARIABLE failed)
        if(failed)
            refuse("${file}: its includes cannot be resolved: ${why}")
            continue()
        endif()
        string(MD5 name "${file}")
        set(depfile "${BUILD_DIR}/layer-deps-${name}.d")
        file(WRITE "${depfile}" "${deps}")
        list(APPEND generated "${depfile}")
    endforeach()
endif()

foreach(depfile ${DEPFILES} ${generated})
    if(NOT EXISTS "${depfile}")
        continue()  # not compiled yet, or by a generator that keeps no depfiles
    endif()
    file(READ "${depfile}" text)
    string(REPLACE "\\\n" " " text "${text}")
    string(REGEX REPLACE "^[^:]*:[ \t]*" "" text "${text}")  # the object file
    string(REGEX MATCHALL "[^ \t\r\n]+" deps "${text}")
    if(NOT deps)
        continue()
    endif()
    list(POP_FRONT deps source)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${BUILD_DIR}")
    # System headers are of no layer, but SDL and V4L2 are the sdl layer's alone.
    set(system ${deps})
    list(FILTER system INCLUDE REGEX "^/usr/")
    list(FILTER deps EXCLUDE REGEX "^/usr/")
    if(NOT LAYER STREQUAL "sdl")
        list(FILTER system INCLUDE REGEX "/SDL2/|/libv4l[^/]*$")
        foreach(header ${system})
            refuse("${source}: reaches ${header} through its includes; only the sdl layer may use SDL and V4L2")
        endforeach()
    endif()
    foreach(dep ${deps})
        get_filename_component(path "${dep}" ABSOLUTE BASE_DIR "${BUILD_DIR}")
        file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${path}")
        if(rel MATCHES "^\\.\\./")
            continue()  # outside the sources
        endif()
        layer_of("${rel}" layer)
        if(layer AND NOT layer IN_LIST ALLOWED)
            refuse("${source}: reaches ${rel} (layer ${layer}) through its includes; the ${LAYER} layer may use only: ${allowedText}")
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
