#pragma once
// kovra::File: one operating-system file. Without the binary bit, reads follow the C run
// time's text mode (CR LF becomes LF, Ctrl-Z ends the data); writes are never translated.
// Every failed call refreshes last_error(); failed opens, reads, writes and flushes are also
// logged on the "kovra.io" channels.

#include "base/abstract_file.h"
#include "base/error_info.h"
#include "platform/file.h"

#include <string>

namespace kovra {

class File : public AbstractFile {
public:
    File();
    ~File() override;

    // Uses a descriptor opened elsewhere (not closed by this file); only on a closed file.
    [[nodiscard]] bool attach(int descriptor, std::uint32_t mode);
    [[nodiscard]] bool flush() override;

protected:
    bool do_open(std::string_view name, std::uint32_t mode) override;
    bool do_close() override;
    std::int64_t do_size() override;
    std::size_t do_read(void* buffer, std::size_t count) override;
    std::size_t do_write(const void* bytes, std::size_t count) override;
    std::int64_t do_seek(std::int64_t offset, int origin) override;
    const SystemErrorInfo& do_last_error() const override { return m_last_error; }

private:
    void keep_last_error();
    void keep_error(std::uint32_t code);
    std::size_t translate_text(char* bytes, std::size_t count);

    platform::File m_file;
    SystemErrorInfo m_last_error;
    bool m_text_ended = false;  // a Ctrl-Z was read in text mode
};

}  // namespace kovra
