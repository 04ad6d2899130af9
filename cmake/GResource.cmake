# Compiles a GResource bundle into a target, so files like style sheets stay real files in the tree.
#   vorn_add_gresource(TARGET t C_NAME name XML dir/bundle.gresource.xml)
# gives `name_register_resource()` (declared in <name.h>, visible to the target's own sources), which the
# target calls before it looks the files up: a static library would drop a bundle that registers itself.
function(vorn_add_gresource)
  cmake_parse_arguments(ARG "" "TARGET;C_NAME;XML" "" ${ARGN})
  find_program(GLIB_COMPILE_RESOURCES glib-compile-resources REQUIRED)
  get_filename_component(xml ${ARG_XML} ABSOLUTE)
  get_filename_component(source_dir ${xml} DIRECTORY)
  set(out_dir ${CMAKE_BINARY_DIR}/generated/${ARG_TARGET})
  set(source ${out_dir}/${ARG_C_NAME}.c)
  set(header ${out_dir}/${ARG_C_NAME}.h)
  execute_process(
    COMMAND ${GLIB_COMPILE_RESOURCES} --sourcedir=${source_dir} --generate-dependencies ${xml}
    OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" files "${files}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xml})
  foreach(kind IN ITEMS source header)
    add_custom_command(
      OUTPUT ${${kind}}
      COMMAND ${GLIB_COMPILE_RESOURCES} --sourcedir=${source_dir} --target=${${kind}} --generate-${kind}
              --manual-register --c-name ${ARG_C_NAME} ${xml}
      DEPENDS ${xml} ${files}
      VERBATIM)
  endforeach()
  target_sources(${ARG_TARGET} PRIVATE ${source} ${header})
  target_include_directories(${ARG_TARGET} PRIVATE ${out_dir})
endfunction()
