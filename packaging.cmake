# A Debian package of what `cmake --install` puts in place: the binary and the manual page.
# Build it from a configured and built tree with `cpack -G DEB` (add `-B DIR` to choose where).

# recpad has no published contact address; the .invalid domain says so instead of pretending.
# Whoever builds a package to hand on names themselves: -DRECPAD_MAINTAINER="Name <address>".
set(RECPAD_MAINTAINER "recpad developers <recpad@example.invalid>"
    CACHE STRING "Maintainer named in the Debian package")
set(RECPAD_LICENSE "MIT"
    CACHE STRING "License short name (SPDX) declared in the package's copyright file")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "recpad")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "recpad")
set(CPACK_PACKAGE_CONTACT "${RECPAD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RECPAD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "editors")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# CPack puts the summary on the first line itself; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "recpad edits data files made of fixed-length records and nothing else: no
header and no separators. It asks for the file and the record length (or lists
the lengths that divide the file), then shows twenty records at a time, one per
row, as raw bytes with control bytes made visible, and rewrites them in place.
It can copy a file while leaving out the records marked deleted.")

# dpkg-shlibdeps (from dpkg-dev) reads the binary's real library needs; without it the
# libraries every C++ program on Debian links with are named by hand.
find_program(RECPAD_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RECPAD_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

# Debian keeps manual pages gzipped and wants a copyright file; both are made in the package's
# staging tree only, so a plain `cmake --install` is left as it is.
set(RECPAD_PACKAGE_COPYRIGHT "${CMAKE_BINARY_DIR}/packaging/copyright")
set(RECPAD_LICENSE_TEXT "")
if(EXISTS "${CMAKE_SOURCE_DIR}/LICENSE")
  file(READ "${CMAKE_SOURCE_DIR}/LICENSE" RECPAD_LICENSE_TEXT)
  string(REGEX REPLACE "\n\n" "\n.\n" RECPAD_LICENSE_TEXT "${RECPAD_LICENSE_TEXT}")
  string(REGEX REPLACE "\n" "\n " RECPAD_LICENSE_TEXT "${RECPAD_LICENSE_TEXT}")
  set(RECPAD_LICENSE_TEXT "\n ${RECPAD_LICENSE_TEXT}")
endif()
file(WRITE "${RECPAD_PACKAGE_COPYRIGHT}"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: recpad\n\n"
     "Files: *\n"
     "Copyright: recpad authors\n"
     "License: ${RECPAD_LICENSE}${RECPAD_LICENSE_TEXT}\n")

# CPack hands only CPACK_* variables on to the script below.
set(CPACK_RECPAD_COPYRIGHT "${RECPAD_PACKAGE_COPYRIGHT}")
set(RECPAD_PACKAGE_SCRIPT "${CMAKE_BINARY_DIR}/packaging/finish_staging.cmake")
file(WRITE "${RECPAD_PACKAGE_SCRIPT}" [=[
# Runs inside CPack after the staging install and before the package is made.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB_RECURSE staged "${root}/share/man/*")
foreach(page IN LISTS staged)
  if(page MATCHES "/man[1-9]/[^/]+\\.[1-9]$")
    execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip failed on ${page}")
    endif()
  endif()
endforeach()
file(COPY "${CPACK_RECPAD_COPYRIGHT}" DESTINATION "${root}/share/doc/recpad")
]=])
set(CPACK_PRE_BUILD_SCRIPTS "${RECPAD_PACKAGE_SCRIPT}")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
