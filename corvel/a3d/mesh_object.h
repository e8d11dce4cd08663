#pragma once
// One mesh object of an animation: its placement over time, its material, a static mesh and
// a morphing mesh. Copying it clones the controllers of its material and morph.

#include "corvel/a3d/material.h"
#include "corvel/a3d/mesh.h"
#include "corvel/a3d/mesh_morph.h"
#include "corvel/a3d/transformation_controller.h"

namespace kovra::corvel::a3d {

struct MeshObject {
    g::TransformationController transformation;
    Material material;
    Mesh mesh;
    MeshMorph morph;

    MeshObject() = default;
    MeshObject(const MeshObject&) = default;
    MeshObject(MeshObject&&) noexcept = default;
    MeshObject& operator=(const MeshObject&) = delete;

    // Record: u32 version (0, ignored), the mesh, the morph, the material, the transformation
    // (each in place).
    void save(io::OStream& out) const;
    void load(io::IStream& in);
};

}  // namespace kovra::corvel::a3d
