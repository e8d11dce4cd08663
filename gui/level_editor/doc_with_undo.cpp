#include "gui/level_editor/doc_with_undo.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/log/log.h"

#include <iterator>
#include <ostream>

namespace kovra {

namespace {

// Trace of the undo steps; silent unless the log settings enable it.
LogChannel undo_bug_log("UndoBug", LogChannel::info_flag);

}  // namespace

DocWithUndo::DocWithUndo() : m_current(m_states.end()) {}

DocWithUndo::~DocWithUndo() = default;

void DocWithUndo::save_state()
{
    undo_bug_log << "DocWithUndo::save_state()" << std::endl;
    if (m_current == m_states.end()) {
        State state(new io::MemBuf);
        {
            io::OStream out(state.get());
            write_state(out);
        }
        m_states.push_back(std::move(state));
    } else {
        // The snapshot shown already holds the present state: only the redo steps go.
        m_states.erase(std::next(m_current), m_states.end());
        m_current = m_states.end();
    }
    if (m_states.size() > max_states)
        m_states.pop_front();
}

void DocWithUndo::undo_state()
{
    if (!can_undo())
        return;
    undo_bug_log << "DocWithUndo::undo_state()" << std::endl;
    if (m_current == m_states.end()) {
        save_state();
        // The live state was the newest snapshot; a full history may just have lost its oldest.
        m_current = std::prev(m_states.end());
    }
    --m_current;
    read_current();
}

void DocWithUndo::redo_state()
{
    if (!can_redo())
        return;
    ++m_current;
    read_current();
}

bool DocWithUndo::can_undo() const
{
    return !m_states.empty() && m_current != m_states.begin();
}

bool DocWithUndo::can_redo() const
{
    return m_current != m_states.end() && std::next(m_current) != m_states.end();
}

void DocWithUndo::read_current()
{
    io::MemBuf* buffer = m_current->get();
    buffer->pubseekpos(0, std::ios_base::in);
    io::IStream in(buffer);
    read_state(in);
}

}  // namespace kovra
