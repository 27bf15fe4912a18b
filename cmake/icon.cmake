# The game's icon, data/numenhold.svg, drawn at the sizes a desktop or Windows needs, at build
# time with rsvg-convert (Debian's librsvg2-bin): numenhold_icon_png(SIZE VARIABLE) makes
# icons/SIZExSIZE/numenhold.png in the build tree and sets VARIABLE to its path.
set(NUMENHOLD_ICON_SVG ${PROJECT_SOURCE_DIR}/data/numenhold.svg)
find_program(NUMENHOLD_RSVG_CONVERT rsvg-convert)

function(numenhold_icon_png size out)
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/numenhold.png)
  if(NOT TARGET numenhold_icon_${size})
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${NUMENHOLD_RSVG_CONVERT} --width ${size} --height ${size} --format png
              --output ${png} ${NUMENHOLD_ICON_SVG}
      DEPENDS ${NUMENHOLD_ICON_SVG}
      COMMENT "Drawing the icon at ${size} x ${size}"
      VERBATIM)
    add_custom_target(numenhold_icon_${size} DEPENDS ${png})
  endif()
  set(${out} ${png} PARENT_SCOPE)
endfunction()
