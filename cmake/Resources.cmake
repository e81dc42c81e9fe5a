# Embeds the files of resources/<TYPE>/<Name>.<ext> into a program at build
# time: kelvaro_embed_resources(<target> [DIRS <dir>...]) generates a C++
# table of every such file (default: the project's resources/ folder) and
# compiles it into <target>, where plat::FindResource finds them by type and
# name. EXCLUDE <TYPE>/<Name>... leaves single resources out. The generated
# source lives in the build folder only.
set(KELVARO_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)

function(kelvaro_embed_resources target)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${PROJECT_SOURCE_DIR}/resources)
  endif()
  set(manifest "")
  set(files "")
  foreach(dir ${ARG_DIRS})
    file(GLOB types LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
    list(SORT types)
    foreach(typedir ${types})
      get_filename_component(type ${typedir} NAME)
      # Only upper-case folders are resource types (WAVE, BITMAP ...); others
      # (tools, sources of the artwork) stay out of the programs.
      if(NOT IS_DIRECTORY ${typedir} OR NOT type MATCHES "^[A-Z0-9_]+$")
        continue()
      endif()
      file(GLOB entries LIST_DIRECTORIES false CONFIGURE_DEPENDS ${typedir}/*)
      list(SORT entries)
      foreach(f ${entries})
        get_filename_component(name ${f} NAME_WLE)
        if(name STREQUAL "" OR name MATCHES "^\\." OR "${type}/${name}" IN_LIST ARG_EXCLUDE)
          continue()
        endif()
        string(APPEND manifest "${type}|${name}|${f}\n")
        list(APPEND files ${f})
      endforeach()
    endforeach()
  endforeach()
  set(gendir ${CMAKE_CURRENT_BINARY_DIR}/kelvaro_resources)
  set(list_file ${gendir}/${target}.txt)
  set(out ${gendir}/${target}.cpp)
  # Rewritten only when the list changed, so that builds stay incremental.
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${manifest}" @ONLY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUT=${out} -P ${KELVARO_EMBED_SCRIPT}
    DEPENDS ${files} ${list_file} ${KELVARO_EMBED_SCRIPT}
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE platform_sys)
endfunction()
