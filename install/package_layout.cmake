# Lays the installed build (STAGE: bin/, lib/) out as the package root OUT:
#   usr/lib/orvello/   programs, libraries with their links, PENSIRO.DAT and the help files
#   usr/bin/           pensiro (a wrapper that keeps the profile per user), the headless tools
#   usr/share/         the desktop entry and the icon
# cmake -DSTAGE=... -DOUT=... -DSOURCE=<install/> [-DSTRIP=strip] -P package_layout.cmake
cmake_minimum_required(VERSION 3.25)
set(LIB ${OUT}/usr/lib/orvello)
file(MAKE_DIRECTORY ${LIB} ${OUT}/usr/bin ${OUT}/usr/share/applications
     ${OUT}/usr/share/icons/hicolor/scalable/apps)
foreach(name pensiro pensiro-install pensiro-value pensiro-dat PENSIRO.DAT PENSIRO.HLP INSTALL.HLP)
  if(EXISTS ${STAGE}/bin/${name})
    file(COPY ${STAGE}/bin/${name} DESTINATION ${LIB})
  endif()
endforeach()
file(GLOB libs LIST_DIRECTORIES false ${STAGE}/lib/libpensiro.so* ${STAGE}/lib/liborvello-*.so*
                                      ${STAGE}/bin/liborvello-*.so*)
if(NOT libs)
  message(FATAL_ERROR "no libpensiro.so in ${STAGE}/lib")
endif()
file(COPY ${libs} DESTINATION ${LIB})  # links stay links
# Debug information stays in the build tree.
if(STRIP)
  file(GLOB binaries LIST_DIRECTORIES false ${LIB}/*)
  foreach(b IN LISTS binaries)
    if(NOT IS_SYMLINK ${b} AND NOT b MATCHES "\\.(DAT|HLP)$")
      execute_process(COMMAND ${STRIP} --strip-unneeded ${b} RESULT_VARIABLE rc)
      if(rc)
        message(FATAL_ERROR "strip ${b} failed")
      endif()
    endif()
  endforeach()
endif()
foreach(tool pensiro-value pensiro-dat)
  if(EXISTS ${LIB}/${tool})
    file(CREATE_LINK ../lib/orvello/${tool} ${OUT}/usr/bin/${tool} SYMBOLIC)
  endif()
endforeach()
if(EXISTS ${LIB}/pensiro)
  file(COPY ${SOURCE}/pensiro-wrapper.sh DESTINATION ${OUT}/usr/bin
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(RENAME ${OUT}/usr/bin/pensiro-wrapper.sh ${OUT}/usr/bin/pensiro)
  file(COPY ${SOURCE}/orvello.desktop DESTINATION ${OUT}/usr/share/applications)
endif()
file(COPY ${SOURCE}/orvello.svg DESTINATION ${OUT}/usr/share/icons/hicolor/scalable/apps)
