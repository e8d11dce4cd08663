#pragma once
// The small text language a3dmaker turns into a3d files. One statement per line, words apart
// by blanks, "#" starts a comment. Positions are in the animation's model space (x right, y
// up; the screen shows y negated; a smaller z is nearer, drawn over what lies behind). Key
// lists are pairs or groups "time value..." in time order.
//
//   object NAME                  a new mesh object (the name is for the reader only)
//   node NAME                    a new named transformation; transform statements follow
//   texture FILE                 the material's texture
//   textures FILE FILE ...       a list of textures for a texture animation
//   alpha A                      opacity 0..1
//   blend normal|additive|N
//   alpha_keys MODE t a ...      an opacity controller with a float key track
//   vertex x y z u v [0xAARRGGBB] / triangle i j k      the static mesh by hand
//   quad x0 y0 x1 y1 [z [0xAARRGGBB]]     a textured rectangle (uv 0,0 at x0,y0; 1,1 at x1,y1)
//   grid x0 y0 x1 y1 columns rows [z]     a rectangle of columns x rows textured quads
//   morph_quad x0 y0 x1 y1 [z [0xAARRGGBB]]  one morph frame: a rectangle
//   morph_keys t frame ...       the morph's key track (morph time -> frame number)
//   morph_time MODE t m ...      a controller driving the morph time
//   texture_sequence MODE fps count [start]     a flip book through `textures`
//   texture_switcher MODE end t frame ...       frame numbers as a step track
//   texture_offset_u|texture_offset_v|texture_scale_u|texture_scale_v|texture_angle V
//   texture_offset_u_keys|... t v ...           texture movement (angles in degrees)
//   texture_loop MODE            loop mode of the texture movement
//   position x y z / position_keys t x y z ...
//   rotation_z DEG / rotation_z_keys t deg ...  turns about z (clockwise on screen)
//   scale x y z / scale_keys t x y z ...
//   pivot x y z                  the base placement: the point the object turns about
//   loop MODE                    loop mode of the placement
//   MODE is clamp, loop or ping_pong.

#include <iosfwd>
#include <memory>

namespace kovra::corvel::a3d {

class Animation;

// The animation a description makes; kovra::Exception naming the line for a bad statement.
[[nodiscard]] std::unique_ptr<Animation> build_animation(std::istream& description);

}  // namespace kovra::corvel::a3d
