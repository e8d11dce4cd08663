# cmake --install: the program under bin/, its run-time modules under lib/kovra/, its data under
# share/kovra/data/, a desktop entry and the window's icon as a scalable icon. The program finds
# its data and modules from its own folder (entry.cpp, framework/util/run_time_module.cpp): these
# folders are the ones named there. The installed program writes nothing under the prefix.
install(TARGETS kovra RUNTIME DESTINATION bin)
foreach(module editor property_wnd)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION lib/kovra)
  endif()
endforeach()
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/kovra/data)
install(FILES ${PROJECT_SOURCE_DIR}/main/install/kovra.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME kovra.svg)
