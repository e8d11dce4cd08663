/*
 * Counts the holders of the shared block in a plain int without locking, so the informer and its
 * observers must not run on several threads at once.
 */
#include "corvel/controls/vitality_informer.h"

namespace kovra {

VitalityInformer::~VitalityInformer()
{
    if (!m_block)
        return;
    m_block->alive = false;
    release_vitality(m_block);
}

VitalityInformer::Block* VitalityInformer::acquire_vitality()
{
    if (!m_block) {
        m_block = new Block{2, true};  // the informer's count and the asker's
        return m_block;
    }
    ++m_block->count;
    return m_block;
}

void VitalityInformer::release_vitality(Block* block)
{
    if (block && --block->count < 1)
        delete block;
}

}  // namespace kovra
