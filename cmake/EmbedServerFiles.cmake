# Compiles the server's SQL files (schema and demo data, and the engine's own
# tables) into the server library as Qt resources under ":/server/...", so the
# program runs from any folder. The file list is regenerated whenever a file is
# added or removed; the resource is rebuilt whenever one changes.
function(rad_embed_server_files target)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/server/*.sql)
  list(SORT _files)
  set(_qrc "<RCC>\n  <qresource prefix=\"/server\">\n")
  foreach(f IN LISTS _files)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/server ${f})
    string(APPEND _qrc "    <file alias=\"${_rel}\">${f}</file>\n")
  endforeach()
  string(APPEND _qrc "  </qresource>\n</RCC>\n")
  set(_out ${CMAKE_BINARY_DIR}/generated/server_files.qrc)
  file(CONFIGURE OUTPUT ${_out} CONTENT "${_qrc}" @ONLY)
  target_sources(${target} PRIVATE ${_out})
endfunction()
