#pragma once
// A document with whole-state undo: before each change the editor takes a snapshot of the whole
// document into a memory buffer; undo and redo step through those snapshots. Derive and write
// the document's whole state in write_state, read it back in read_state.

#include "base/objects/ptr_ref.h"
#include "base/base_fwd.h"

#include <cstddef>
#include <list>

namespace kovra {

class DocWithUndo {
public:
    // The most snapshots kept; the oldest goes first.
    static constexpr std::size_t max_states = 1000;

    DocWithUndo();
    virtual ~DocWithUndo();
    DocWithUndo(const DocWithUndo&) = delete;
    DocWithUndo& operator=(const DocWithUndo&) = delete;

    // Called right before each change of the document. While live, appends a snapshot of the
    // present state; while browsing, drops the snapshots after the one shown and goes live.
    void save_state();
    // Back to the state before the last change; does nothing when can_undo is false. From live
    // the present state is first kept as the newest snapshot, so redo can return to it.
    void undo_state();
    // Forward again; does nothing when can_redo is false.
    void redo_state();
    [[nodiscard]] bool can_undo() const;
    [[nodiscard]] bool can_redo() const;

    [[nodiscard]] std::size_t state_count() const { return m_states.size(); }

protected:
    // The whole state of the document.
    virtual void write_state(io::OStream& out) = 0;
    // Replaces the state by what is read; the result is not used here.
    virtual bool read_state(io::IStream& in) = 0;

private:
    using State = PtrRef<io::MemBuf>;
    void read_current();

    std::list<State> m_states;  // oldest first
    std::list<State>::iterator m_current;
};

}  // namespace kovra
