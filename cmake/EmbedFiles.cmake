# Embeds text files (page scripts, catalogs) into a generated source as std::string_view
# constants, so they stay real files in the tree and need no lookup at run time.
#   vorn_embed_files(TARGET t NAMESPACE ns HEADER Name FILES a.js b.json)
# gives <Name.hpp> with `std::string_view ns::a_js()` and so on, visible to the target's own sources only.
function(vorn_embed_files)
  cmake_parse_arguments(ARG "" "TARGET;NAMESPACE;HEADER" "FILES" ${ARGN})
  set(out_dir ${CMAKE_BINARY_DIR}/generated/${ARG_TARGET})
  set(header ${out_dir}/${ARG_HEADER}.hpp)
  set(source ${out_dir}/${ARG_HEADER}.cpp)
  set(abs_files)
  foreach(f IN LISTS ARG_FILES)
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND abs_files ${abs})
  endforeach()
  # A list cannot pass through the shell as one argument: "|" stands in for ";".
  string(REPLACE ";" "|" files_arg "${abs_files}")
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -DNAMESPACE=${ARG_NAMESPACE} -DHEADER=${header} -DSOURCE=${source}
            -DFILES=${files_arg} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFilesScript.cmake
    DEPENDS ${abs_files} ${CMAKE_SOURCE_DIR}/cmake/EmbedFilesScript.cmake
    COMMENT "Embedding ${ARG_HEADER}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${header} ${source})
  target_include_directories(${ARG_TARGET} PRIVATE ${out_dir})
endfunction()
