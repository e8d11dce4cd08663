// The range-hash map's point and small-box queries over a level-sized scatter of object boxes,
// beside a plain linear scan of the same boxes doing the same job; and the cost of moving one
// box (erase and insert), which the hit map pays for every object that moves in a frame.

#include "logic/geometry/hash_rangers_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using Map = kovra::game::lib::HashRangersMap<float, int>;
using Box = Map::Box;

// Boxes of hidden objects over a 2048 x 768 plane: mostly 20 to 150 pixels, a few large ones.
std::vector<Box> scene_boxes(int count)
{
    std::uint32_t state = 2024;
    const auto next = [&](float lo, float hi) {
        state = state * 214013u + 2531011u;
        return lo + (hi - lo) * static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        const bool large = i % 25 == 0;
        const float w = large ? next(300, 700) : next(20, 150);
        const float h = large ? next(200, 500) : next(20, 150);
        const float x = next(0, 2048 - w), y = next(0, 768 - h);
        boxes.push_back({x, y, x + w, y + h});
    }
    return boxes;
}

std::vector<Box> query_points()
{
    std::vector<Box> points;
    for (float y = 3; y < 768; y += 61)
        for (float x = 5; x < 2048; x += 97)
            points.push_back({x - 2.5f, y - 2.5f, x + 2.5f, y + 2.5f});
    return points;
}

void BM_HashRangersMapQuery(benchmark::State& state)
{
    const std::vector<Box> boxes = scene_boxes(static_cast<int>(state.range(0)));
    Map map;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        map.insert(boxes[i], static_cast<int>(i));
    const std::vector<Box> queries = query_points();
    for (auto _ : state) {
        int hits = 0;
        for (const Box& q : queries)
            map.query(q, [&](int) { ++hits; });
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries.size()));
}
BENCHMARK(BM_HashRangersMapQuery)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Arg(2048)->Arg(4096);

void BM_LinearScanQuery(benchmark::State& state)
{
    const std::vector<Box> boxes = scene_boxes(static_cast<int>(state.range(0)));
    const std::vector<Box> queries = query_points();
    for (auto _ : state) {
        int hits = 0;
        for (const Box& q : queries)
            for (const Box& b : boxes)
                if (b.left() < q.right() && q.left() < b.right() && b.top() < q.bottom() && q.top() < b.bottom())
                    ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries.size()));
}
BENCHMARK(BM_LinearScanQuery)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Arg(2048)->Arg(4096);

void BM_HashRangersMapMoveOne(benchmark::State& state)
{
    const std::vector<Box> boxes = scene_boxes(256);
    Map map;
    std::vector<Map::iterator> records;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        records.push_back(map.insert(boxes[i], static_cast<int>(i)));
    std::size_t i = 0;
    float shift = 1;
    for (auto _ : state) {
        map.erase(records[i]);
        Box b = boxes[i];
        b.move_to({b.left() + shift, b.top()});
        records[i] = map.insert(b, static_cast<int>(i));
        i = (i + 1) % boxes.size();
        shift = -shift;
    }
}
BENCHMARK(BM_HashRangersMapMoveOne);

}  // namespace
