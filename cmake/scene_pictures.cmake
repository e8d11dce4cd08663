# The demo data's layered scenes (data/**/NAME.scene.svg): each layer becomes a picture of its
# own (LAYER.png beside where the scene lies, below the build's data folder), cut to the layer's
# rectangle by cmake/scene_layer.cmake and rendered by rsvg-convert. Needs KOVRA_DATA_OUTPUT and
# KOVRA_RSVG_CONVERT.
function(kovra_scene_pictures target)
  file(GLOB_RECURSE scenes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.scene.svg)
  set(outputs)
  foreach(scene IN LISTS scenes)
    # The layer list is read when configuring: a changed scene configures again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scene})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/data ${scene})
    get_filename_component(folder ${relative} DIRECTORY)
    get_filename_component(scene_name ${relative} NAME)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/scenes/${folder})
    file(STRINGS ${scene} layer_lines REGEX "class=\"layer\"")
    foreach(line IN LISTS layer_lines)
      string(REGEX MATCH "<g id=\"([A-Za-z0-9_]+)\" class=\"layer\"" found "${line}")
      if(NOT found)
        message(FATAL_ERROR "${scene}: a layer line without <g id=\"NAME\" class=\"layer\": ${line}")
      endif()
      set(layer ${CMAKE_MATCH_1})
      set(layer_svg ${work}/${layer}.svg)
      set(output ${KOVRA_DATA_OUTPUT}/${folder}/${layer}.png)
      add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${work} ${KOVRA_DATA_OUTPUT}/${folder}
        COMMAND ${CMAKE_COMMAND} -DSCENE=${scene} -DLAYER=${layer} -DOUTPUT=${layer_svg}
                -P ${PROJECT_SOURCE_DIR}/cmake/scene_layer.cmake
        COMMAND ${KOVRA_RSVG_CONVERT} -o ${output} ${layer_svg}
        DEPENDS ${scene} ${PROJECT_SOURCE_DIR}/cmake/scene_layer.cmake
        COMMENT "scene layer ${folder}/${layer}.png")
      list(APPEND outputs ${output})
    endforeach()
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
