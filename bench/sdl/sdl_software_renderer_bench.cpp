// The peer of software_triangles_bench.cpp: SDL2's software renderer drawing the same 256 x 256
// textured quad (two triangles through SDL_RenderGeometry) into a 32-bit memory surface.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// DrawQuad does the whole run: it builds target, image, renderer and texture, times the drawing,
// then frees them. The three benchmarks only choose its blend mode and filtering. Each creation
// step depends on the one before, so a failure leaves a null texture and the run is skipped.
constexpr int kSize = 256;

void DrawQuad(benchmark::State& state, SDL_BlendMode blend, bool linear)
{
    // Set before the texture is made, because SDL takes a texture's scale mode from this hint at
    // creation.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, linear ? "linear" : "nearest");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target && image ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* texture = nullptr;
    if (renderer) {
        auto* texels = static_cast<std::uint32_t*>(image->pixels);
        // Every third texel is half transparent: i = 0 gives 0x80000000, i = 1 gives 0xFF3779B1.
        for (int i = 0; i < kSize * kSize; ++i)
            texels[i] = (static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu) | ((i % 3 ? 0xFFu : 0x80u) << 24);
        texture = SDL_CreateTextureFromSurface(renderer, image);
    }
    if (!texture) {
        state.SkipWithError("SDL software renderer unavailable");
    } else {
        // Needed for the opaque case too: a texture made from a surface with alpha would otherwise
        // start out blending.
        SDL_SetTextureBlendMode(texture, blend);
        const float s = static_cast<float>(kSize);
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex quad[4] = {{{0, 0}, white, {0, 0}}, {{s, 0}, white, {1, 0}}, {{0, s}, white, {0, 1}},
                                    {{s, s}, white, {1, 1}}};
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        for (auto _ : state) {
            SDL_RenderGeometry(renderer, texture, quad, 4, indices, 6);
            // SDL may only queue the geometry; the flush makes the drawing happen inside the timed
            // loop.
            SDL_RenderFlush(renderer);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kSize * kSize);
        state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
    }
    // The texture goes before its renderer, and the renderer before the target surface it draws
    // into.
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(image);
    SDL_FreeSurface(target);
}

void BM_SdlSoftwareQuadOpaque(benchmark::State& state)
{
    DrawQuad(state, SDL_BLENDMODE_NONE, false);
}
BENCHMARK(BM_SdlSoftwareQuadOpaque);

void BM_SdlSoftwareQuadBlended(benchmark::State& state)
{
    DrawQuad(state, SDL_BLENDMODE_BLEND, false);
}
BENCHMARK(BM_SdlSoftwareQuadBlended);

void BM_SdlSoftwareQuadFilteredBlended(benchmark::State& state)
{
    DrawQuad(state, SDL_BLENDMODE_BLEND, true);
}
BENCHMARK(BM_SdlSoftwareQuadFilteredBlended);

}  // namespace
