# Writes one layer of a layered scene picture as an SVG of its own, cut to the layer's rectangle:
#   cmake -DSCENE=<scene.svg> -DLAYER=<id> -DOUTPUT=<layer.svg> -P cmake/scene_layer.cmake
# A layer is a group with class "layer", an id and data-cut="x y width height" in scene pixels.
# The copy keeps the whole scene (gradients and all) but shows only that layer, and its canvas is
# the layer's rectangle, so the picture lands exactly where the marking place puts its object.

if(NOT SCENE OR NOT LAYER OR NOT OUTPUT)
  message(FATAL_ERROR "scene_layer: pass -DSCENE, -DLAYER and -DOUTPUT")
endif()
file(READ ${SCENE} text)
string(REGEX MATCH "<g id=\"${LAYER}\" class=\"layer\" data-cut=\"([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)\"" found "${text}")
if(NOT found)
  message(FATAL_ERROR "${SCENE}: no layer \"${LAYER}\" with data-cut=\"x y width height\"")
endif()
set(x ${CMAKE_MATCH_1})
set(y ${CMAKE_MATCH_2})
set(w ${CMAKE_MATCH_3})
set(h ${CMAKE_MATCH_4})
string(REGEX MATCH "<svg [^>]*>" root "${text}")
if(NOT root)
  message(FATAL_ERROR "${SCENE}: no <svg> element")
endif()
set(cut_root "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${w}\" height=\"${h}\" viewBox=\"${x} ${y} ${w} ${h}\">\n  <style>.layer { display: none } #${LAYER} { display: inline }</style>")
string(REPLACE "${root}" "${cut_root}" text "${text}")
file(WRITE ${OUTPUT}.tmp "${text}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
