cmake_minimum_required(VERSION 3.25)
# Fails unless the tour wrote a picture of every learning game and no two are the same, so each
# shows its own board rather than the last game chosen.
#   cmake -DSHOTS=dir -DICONS=0,1,2,5 -P check_tour_games.cmake
string(REPLACE "," ";" ICONS "${ICONS}")
set(seen "")
foreach(icon ${ICONS})
    set(file "${SHOTS}/GameMain-${icon}.png")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "the tour wrote no ${file}")
    endif()
    file(SHA256 "${file}" hash)
    list(FIND seen "${hash}" twin)
    if(NOT twin EQUAL -1)
        message(FATAL_ERROR "GameMain-${icon}.png is the same picture as another game's")
    endif()
    list(APPEND seen "${hash}")
endforeach()
message(STATUS "the tour pictured ${ICONS}, each its own")
