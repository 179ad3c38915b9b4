# Reads src/rooms, the table of rooms: sets TRIVERT_ROOMS to the rooms,
# lowest first, TRIVERT_REACH_<room> to the rooms each may include, and
# TRIVERT_HOLDS_<room> to what it holds. Included by CMakeLists.txt, which
# links the rooms by it, and by check_rooms.cmake, which holds the code to it.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../src/rooms" trivert_room_lines REGEX "^[a-z_]+:")
set(TRIVERT_ROOMS)
foreach(line IN LISTS trivert_room_lines)
  string(REGEX MATCH "^([a-z_]+):([^|]*)\\| (.*)$" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "src/rooms: a line is not 'room: reaches | holds': ${line}")
  endif()
  set(room "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" reach)
  set(holds "${CMAKE_MATCH_3}")
  if(reach STREQUAL "")
    set(TRIVERT_REACH_${room})
  else()
    string(REPLACE " " ";" TRIVERT_REACH_${room} "${reach}")
  endif()
  set(TRIVERT_HOLDS_${room} "${holds}")
  list(APPEND TRIVERT_ROOMS ${room})
endforeach()
