# Gives the tree CPack staged the form Debian wants before it is packed: manual pages and the
# changelog compressed with gzip -9n, the licence in the machine-readable copyright file (so
# not again as LICENSE), and every directory 0755.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}/bin")
    message(FATAL_ERROR "debian.cmake: no staged tree at ${root}")
endif()
set(doc "${root}/${CPACK_SHOPPRICE_DOCDIR}")
set(man "${root}/${CPACK_SHOPPRICE_MANDIR}")

# gzip -9n: no name or time stamp in the header, so the same page packs to the same bytes.
function(gz path)
    execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "debian.cmake: gzip -9n ${path} failed")
    endif()
endfunction()

file(GLOB_RECURSE pages "${man}/*.1")
foreach(p IN LISTS pages)
    gz("${p}")
endforeach()

file(REMOVE "${doc}/LICENSE")
file(COPY_FILE "${CPACK_SHOPPRICE_PACKAGING}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_SHOPPRICE_PACKAGING}/changelog" "${doc}/changelog")
gz("${doc}/changelog")

file(GLOB_RECURSE all LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(APPEND all "${CPACK_TEMPORARY_DIRECTORY}")
foreach(f IN LISTS all)
    if(IS_DIRECTORY "${f}")
        file(CHMOD "${f}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
endforeach()
file(CHMOD "${root}/bin/shopprice" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
