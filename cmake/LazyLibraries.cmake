# Libraries bound lazily: the programs do not list them as needed, so the dynamic loader neither loads nor
# relocates them (and the ~100 libraries the web engine brings) before main(). Each call goes through a
# trampoline that loads the library at its first use (kit/System/VornLazyLibraries). Off, or on an
# architecture without trampolines, they are linked as usual.
option(VORN_LAZY_LIBRARIES "Load the web engine, libsoup, libcurl and libsecret at first use" ON)

# Beside this file, whichever project includes it.
set(VORN_LAZY_TRAMPOLINES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/lazy/lazy-trampolines.py)

set(VORN_LAZY_ARCH "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(VORN_LAZY_ARCH x86_64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(VORN_LAZY_ARCH aarch64)
endif()
set(VORN_LAZY_BINDING OFF)
if(VORN_LAZY_LIBRARIES AND VORN_LAZY_ARCH)
  set(VORN_LAZY_BINDING ON)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
elseif(VORN_LAZY_LIBRARIES)
  message(STATUS "No lazy library trampolines for ${CMAKE_SYSTEM_PROCESSOR}: the libraries are linked as usual")
endif()

# vorn_lazy_library(<name> LIBRARY <file> PREFIXES <prefix>...): the static library vorn_lazy_<name> of
# trampolines, one object for each function of the shared library <file> whose name starts with a prefix, so
# a program links those of the functions it calls. Calls bind through the resolver in vorn_kit.
function(vorn_lazy_library name)
  cmake_parse_arguments(ARG "" "LIBRARY" "PREFIXES" ${ARGN})
  set(output ${CMAKE_BINARY_DIR}/generated/lazy/libvorn_lazy_${name}.a)
  set(script ${VORN_LAZY_TRAMPOLINES_SCRIPT})
  set(prefixes)
  foreach(prefix IN LISTS ARG_PREFIXES)
    list(APPEND prefixes --prefix ${prefix})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/lazy
    COMMAND Python3::Interpreter ${script} --nm ${CMAKE_NM} --objdump ${CMAKE_OBJDUMP} --cc ${CMAKE_C_COMPILER}
      --ar ${CMAKE_AR} --arch ${VORN_LAZY_ARCH} ${prefixes} ${ARG_LIBRARY} ${output}
    DEPENDS ${script} ${ARG_LIBRARY}
    COMMENT "Writing the trampolines of ${ARG_LIBRARY}"
    VERBATIM)
  add_custom_target(vorn_lazy_${name}_trampolines DEPENDS ${output})
  add_library(vorn_lazy_${name} STATIC IMPORTED GLOBAL)
  set_target_properties(vorn_lazy_${name} PROPERTIES IMPORTED_LOCATION ${output}
    INTERFACE_LINK_LIBRARIES "vorn_kit;${CMAKE_DL_LIBS}")
  add_dependencies(vorn_lazy_${name} vorn_lazy_${name}_trampolines)
endfunction()

# vorn_lazily_linked(<alias> <target> LAZY <file>... TRAMPOLINES <vorn_lazy_...>...): the interface target
# <alias>, which compiles like <target> and links what it links but the LAZY files, whose calls go through
# the TRAMPOLINES instead. Without lazy binding, <alias> is <target>.
function(vorn_lazily_linked alias target)
  cmake_parse_arguments(ARG "" "" "LAZY;TRAMPOLINES" ${ARGN})
  string(MAKE_C_IDENTIFIER ${alias} name)
  add_library(${name} INTERFACE)
  add_library(${alias} ALIAS ${name})
  if(NOT VORN_LAZY_BINDING)
    target_link_libraries(${name} INTERFACE ${target})
    return()
  endif()
  foreach(property INCLUDE_DIRECTORIES COMPILE_OPTIONS COMPILE_DEFINITIONS LINK_OPTIONS LINK_DIRECTORIES)
    get_target_property(value ${target} INTERFACE_${property})
    if(value)
      set_property(TARGET ${name} PROPERTY INTERFACE_${property} ${value})
    endif()
  endforeach()
  get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  if(NOT libraries)
    set(libraries)
  endif()
  list(REMOVE_ITEM libraries ${ARG_LAZY})
  target_link_libraries(${name} INTERFACE ${libraries} ${ARG_TRAMPOLINES})
endfunction()
