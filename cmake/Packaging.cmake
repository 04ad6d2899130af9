# What the installed programs need at run time beyond the libraries they list as needed: those bound at first
# use (cmake/LazyLibraries.cmake), which a distribution's dependency tools do not see. Their sonames go into
# <prefix>/share/vornkavo/runtime-libraries, one a line, and a Debian package made with `cpack -G DEB` depends
# on the packages that hold them here, beside what dpkg-shlibdeps finds for the rest.
set(runtime_sonames)
set(runtime_packages)
foreach(file IN LISTS lazy_files)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump)
  string(REGEX MATCH "SONAME +([^\n ]+)" found "${dump}")
  list(APPEND runtime_sonames ${CMAKE_MATCH_1})
  file(REAL_PATH ${file} real_file)
  execute_process(COMMAND dpkg-query -S ${real_file} OUTPUT_VARIABLE owner ERROR_QUIET)
  if(owner MATCHES "^([^:,]+)")
    list(APPEND runtime_packages ${CMAKE_MATCH_1})
  endif()
endforeach()
string(REPLACE ";" "\n" runtime_lines "${runtime_sonames}")
file(CONFIGURE OUTPUT ${VORN_SHARE_DIR}/runtime-libraries CONTENT "${runtime_lines}\n")
install(FILES ${VORN_SHARE_DIR}/runtime-libraries DESTINATION ${CMAKE_INSTALL_DATADIR}/vornkavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornkavo)
set(CPACK_PACKAGE_CONTACT Quillmere)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Messaging services' web clients in one desktop window")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(REMOVE_DUPLICATES runtime_packages)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_packages}")
include(CPack)
