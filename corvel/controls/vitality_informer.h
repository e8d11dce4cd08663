#pragma once
// How holders of a plain control pointer (the screen system's event owner) learn that the
// control is gone: the informer and each observer share one small block with a count of its
// holders and an alive flag, which the informer clears as it is destroyed.

namespace kovra {

class VitalityInformer {
public:
    struct Block {
        int count = 0;
        bool alive = true;
    };

    VitalityInformer() = default;
    ~VitalityInformer();
    VitalityInformer(const VitalityInformer&) = delete;
    VitalityInformer& operator=(const VitalityInformer&) = delete;

    // The block, made on the first request (counting the informer and the asker); later
    // requests count one more holder. The asker releases it.
    [[nodiscard]] Block* acquire_vitality();
    // One holder fewer; the block goes with the last.
    static void release_vitality(Block* block);

private:
    Block* m_block = nullptr;
};

// An observer's hold on an informer: alive() turns false once the informer is destroyed.
class VitalityObserver {
public:
    explicit VitalityObserver(VitalityInformer* informer) : m_block(informer ? informer->acquire_vitality() : nullptr) {}
    ~VitalityObserver() { VitalityInformer::release_vitality(m_block); }
    VitalityObserver(const VitalityObserver&) = delete;
    VitalityObserver& operator=(const VitalityObserver&) = delete;

    [[nodiscard]] bool alive() const { return m_block && m_block->alive; }

private:
    VitalityInformer::Block* m_block;
};

}  // namespace kovra
