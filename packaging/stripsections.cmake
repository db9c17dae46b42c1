# Run by CPack on the staged package, after the programs were stripped: takes the .comment and
# .note sections (compiler versions, nothing a program needs at run time) out of every program
# in bin and libexec.
file(GLOB_RECURSE programs LIST_DIRECTORIES false
  ${CPACK_TEMPORARY_DIRECTORY}/usr/bin/* ${CPACK_TEMPORARY_DIRECTORY}/usr/libexec/*)
foreach(program IN LISTS programs)
  file(READ ${program} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CPACK_TERRAVEX_OBJCOPY} --remove-section=.comment
                            --remove-section=.note ${program}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "objcopy could not strip ${program}")
    endif()
  endif()
endforeach()
