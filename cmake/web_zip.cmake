# Packs the page's files into a zip of one folder: cmake -DZIP=out.zip -DFOLDER=name
# -DFILES="a;b;..." -DSTAGING=dir -P web_zip.cmake. The names go in sorted.
foreach(variable ZIP FOLDER FILES STAGING)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "web_zip.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING}/${FOLDER})
set(names)
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(COPY_FILE ${file} ${STAGING}/${FOLDER}/${name})
  list(APPEND names ${FOLDER}/${name})
endforeach()
list(SORT names)
file(REMOVE ${ZIP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip -- ${names}
  WORKING_DIRECTORY ${STAGING}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not write ${ZIP}")
endif()
