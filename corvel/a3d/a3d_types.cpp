/*
 * Ties the type names stored in a3d files to the C++ classes they stand for. Each name is one
 * character constant used twice: by a factory object constructed during static initialisation, and
 * by a table row that pairs it with the class's typeid. The table is handed out through a single
 * function. A further class needs all three: a constant, a factory and a row.
 */
#include "corvel/a3d/a3d_types.h"

#include "base/objects/factory.h"
#include "corvel/a3d/texture_animation.h"
#include "corvel/a3d/texture_transformation_controller.h"

#include <iterator>

namespace kovra::corvel::a3d {

namespace {

// Template arguments keep their "class "/"struct " word, "," has no blank after it, closing
// brackets stand apart ("> >") and a member function argument is spelled with its access and
// calling convention.
constexpr char alpha_controller[] =
    "class kovra::g::MethodLinearController<class kovra::corvel::a3d::Material,float,"
    "&public: void __thiscall kovra::corvel::a3d::Material::set_alpha(float)>";
constexpr char material[] = "class kovra::corvel::a3d::Material";
constexpr char float_track[] = "class kovra::g::LinearInterpolator<struct kovra::g::LinearKey<float> >";
constexpr char mesh_morph[] = "class kovra::corvel::a3d::MeshMorph";
constexpr char morph_time_controller[] =
    "class kovra::g::MethodLinearController<class kovra::corvel::a3d::MeshMorph,float,"
    "&public: void __thiscall kovra::corvel::a3d::MeshMorph::set_morph_time(float)>";
constexpr char texture_transformation_controller[] = "class kovra::corvel::a3d::TextureTransformationController";
constexpr char texture_animation_controller[] = "class kovra::corvel::a3d::TextureAnimationController";
constexpr char texture_sequence[] = "class kovra::corvel::a3d::TextureSequence";
constexpr char texture_switcher[] = "class kovra::corvel::a3d::TextureSwitcher";
// Three templates close at the end of this name, hence "> > >" with a blank between each pair. The
// text is file data: a changed character would no longer match what files store.
constexpr char vector3_track[] =
    "class kovra::g::LinearInterpolator<struct kovra::g::LinearKey<class kovra::math::Vector3<float> > >";
constexpr char quaternion_track[] =
    "class kovra::g::LinearInterpolator<struct kovra::g::LinearKey<class kovra::math::Quaternion<float> > >";

// The compiler cannot check that a name belongs to the class beside it, so a swapped pair here
// would build without complaint. The objects live until the program ends.
const Factory<AlphaController, 3> alpha_controller_factory(alpha_controller);
const Factory<Material, 3> material_factory(material);
const Factory<g::FloatTrack, 3> float_track_factory(float_track);
const Factory<MeshMorph, 3> mesh_morph_factory(mesh_morph);
const Factory<MorphTimeController, 3> morph_time_controller_factory(morph_time_controller);
const Factory<TextureTransformationController, 3> texture_transformation_controller_factory(
    texture_transformation_controller);
const Factory<TextureAnimationController, 3> texture_animation_controller_factory(texture_animation_controller);
const Factory<TextureSequence, 3> texture_sequence_factory(texture_sequence);
const Factory<TextureSwitcher, 3> texture_switcher_factory(texture_switcher);
const Factory<g::Vector3Track, 3> vector3_track_factory(vector3_track);
const Factory<g::QuaternionTrack, 3> quaternion_track_factory(quaternion_track);

// Rows follow the order of the factories above. The typeid references stay valid because type_info
// objects last for the whole run.
const A3dTypeName type_names[] = {
    {alpha_controller, typeid(AlphaController)},
    {material, typeid(Material)},
    {float_track, typeid(g::FloatTrack)},
    {mesh_morph, typeid(MeshMorph)},
    {morph_time_controller, typeid(MorphTimeController)},
    {texture_transformation_controller, typeid(TextureTransformationController)},
    {texture_animation_controller, typeid(TextureAnimationController)},
    {texture_sequence, typeid(TextureSequence)},
    {texture_switcher, typeid(TextureSwitcher)},
    {vector3_track, typeid(g::Vector3Track)},
    {quaternion_track, typeid(g::QuaternionTrack)},
};

}  // namespace

// The table has static storage, so the caller must not free it. The factories have internal
// linkage and cannot be named from outside; a call to this function is what makes a linker take
// this object file, and the factories with it, out of a static library.
const A3dTypeName* a3d_type_names(std::size_t& count)
{
    count = std::size(type_names);
    return type_names;
}

}  // namespace kovra::corvel::a3d
