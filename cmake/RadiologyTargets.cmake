# rad_folder_library(<name> <folder> [EXCLUDE <subfolder>...] [USES <library>...])
# One static library from every .cpp in <folder> (recursively, but for the
# EXCLUDEd subfolders, which are libraries of their own). USES lists exactly
# the libraries its code uses, as src/README.md allows; a listed library of
# ours that has no sources yet is left out. Headers are included as
# "<folder relative to src or root>/file.h".
set(RAD_LIBRARIES "" CACHE INTERNAL "")
function(rad_folder_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE;USES")
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
  foreach(x IN LISTS arg_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${x}/")
  endforeach()
  set(_has_cpp FALSE)
  foreach(s IN LISTS _srcs)
    if(s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(NOT _has_cpp)
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
  set(_deps "")
  foreach(d IN LISTS arg_USES)
    if(TARGET ${d} OR d MATCHES "::")
      list(APPEND _deps ${d})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${_deps})
  rad_use_pch(${name})
  set(RAD_LIBRARIES ${RAD_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# rad_moc_when_needed(<target> <file>...): a target none of whose files
# declares a Qt meta-object (Q_OBJECT, Q_GADGET, Q_NAMESPACE) runs no moc:
# its moc step and the empty file that step would have it compile (which
# still loads the precompiled header: about 4 CPU-seconds for nothing) are
# left out. A file that declares one turns moc on again at the next configure.
function(rad_moc_when_needed target)
  foreach(f IN LISTS ARGN)
    if(f MATCHES "\\.(h|cpp)$")
      file(STRINGS ${f} _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(_hits)
        return()
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()
