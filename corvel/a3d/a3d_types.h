#pragma once
// The eleven classes that a3d files create by name, registered once for the whole run (never
// only around a read: a loading thread and the main thread may read streams at once).

#include "corvel/a3d/linear_controller.h"
#include "corvel/a3d/material.h"
#include "corvel/a3d/mesh_morph.h"

#include <cstddef>
#include <typeinfo>

namespace kovra::corvel::a3d {

using AlphaController = g::MethodLinearController<Material, float, &Material::set_alpha>;
using MorphTimeController = g::MethodLinearController<MeshMorph, float, &MeshMorph::set_morph_time>;

// The stored type names in registration order, spelled as the a3d files store them.
struct A3dTypeName {
    const char* stored_name;
    const std::type_info& type;
};
[[nodiscard]] const A3dTypeName* a3d_type_names(std::size_t& count);

}  // namespace kovra::corvel::a3d
