# Installs the build into a fresh prefix and runs the installed program from another folder:
# it finds its data and content from its own location, with no source tree. Checks the desktop
# entry and the AppStream metainfo with their validators (where they are installed), and the man
# page. With -DPACKAGE=ON, also makes the Debian package with cpack, unpacks it and runs that.
#   -DBUILD=<build tree> -DWORK=<scratch folder> [-DPACKAGE=ON]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)

function(run_installed program share)
  execute_process(COMMAND ${program} --headless --frames 10 --settings ${WORK}/settings.db
                  WORKING_DIRECTORY ${WORK}/elsewhere
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${program} exited ${code}:\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "Data from ${share}/data, content from ${share}/content")
    message(FATAL_ERROR "${program} did not take its data from ${share}:\n${out}${err}")
  endif()
  if("${out}${err}" MATCHES "\\[error\\]|placeholder")
    message(FATAL_ERROR "${program} reported errors:\n${out}${err}")
  endif()
endfunction()

set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}${err}")
endif()
run_installed(${prefix}/bin/tarnwick ${prefix}/share/tarnwick)

set(id net.tarnwick.Tarnwick)
foreach(file share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
             share/icons/hicolor/16x16/apps/${id}.png share/icons/hicolor/256x256/apps/${id}.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT EXISTS ${prefix}/share/man/man6/tarnwick.6)
  message(FATAL_ERROR "the install lacks its man page")
endif()
find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} ${prefix}/share/applications/${id}.desktop
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate refuses the desktop entry:\n${out}${err}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${id}.metainfo.xml
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "appstreamcli refuses the metainfo:\n${out}${err}")
  endif()
endif()

if(PACKAGE)
  execute_process(COMMAND cpack -G DEB -B ${WORK}/package --config ${BUILD}/CPackConfig.cmake
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB debs ${WORK}/package/*.deb)
  if(NOT code EQUAL 0 OR NOT debs)
    message(FATAL_ERROR "cpack made no Debian package:\n${out}${err}")
  endif()
  execute_process(COMMAND dpkg-deb -x ${debs} ${WORK}/root RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the package does not unpack:\n${err}")
  endif()
  run_installed(${WORK}/root/usr/bin/tarnwick ${WORK}/root/usr/share/tarnwick)
endif()
file(REMOVE_RECURSE ${WORK})
