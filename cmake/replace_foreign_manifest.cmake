# Runs at the start of `cmake --install`, with numenhold_build_dir set. The manifest this install
# writes at its end may be there already, left by an install as another user (root, with sudo)
# and not writable now, which would fail the install after every file was in place. The build
# directory is its owner's, who may remove the file whoever owns it: remove it, and the install
# writes it anew.
if(CMAKE_INSTALL_COMPONENT)
  file(REMOVE "${numenhold_build_dir}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  file(REMOVE "${numenhold_build_dir}/install_manifest.txt")
endif()
