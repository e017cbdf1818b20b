# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS). CPack gives every package with a
# shared library below /usr/lib maintainer scripts that call ldconfig; the program's libraries lie in its private
# folder /usr/lib/quillory, which ldconfig never reads, and are loaded by path. The package is made again by dpkg-deb
# without those scripts.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${package}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
