# Run by cpack on the staged files before it packs them. The install makes folders under the
# umask of whoever builds the package; with 077 or 027, /usr/share/kreuzform would be unreadable
# to every user but root. Every folder gets the mode Debian's packages give it.
file(GLOB_RECURSE kf_staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS kf_staged)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(CHMOD "${path}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
