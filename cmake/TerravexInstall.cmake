# Install rules shared by the folders. Each folder that builds programs calls
# terravex_install_programs() at the end of its CMakeLists.txt, so every executable it defines
# (now or later) is installed under bin; an internal helper, marked by
# terravex_internal_helper(), goes to libexec/terravex instead, where only its caller looks.
include(GNUInstallDirs)

set(TERRAVEX_HELPER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/terravex)
# The helper folder as seen from the programs' folder (../libexec/terravex), so an installed
# tree finds its helpers under any prefix, also before it is moved into place.
file(RELATIVE_PATH TERRAVEX_HELPER_DIR_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${TERRAVEX_HELPER_DIR})

# Marks an executable as a helper that only the project's own programs start.
function(terravex_internal_helper target)
  set_target_properties(${target} PROPERTIES TERRAVEX_HELPER ON)
endfunction()

function(terravex_install_programs)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      get_target_property(helper ${target} TERRAVEX_HELPER)
      if(helper)
        install(TARGETS ${target} RUNTIME DESTINATION ${TERRAVEX_HELPER_DIR})
      else()
        install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      endif()
    endif()
  endforeach()
endfunction()
