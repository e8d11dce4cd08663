#pragma once
// Decodes the characters of an XML file opened through the pack-file layer: 8-bit (each byte
// is its own code), UTF-8 or UTF-16 in either byte order, chosen by the byte-order mark.
// Characters beyond U+FFFF come out as surrogate pairs. Decoding goes a block at a time.

#include <cstddef>
#include <memory>
#include <string>

namespace kovra {
class PakInterfaceBase;
struct PakFile;
}  // namespace kovra

namespace Tulo {

enum class XMLEncoding { EightBit, Utf8, Utf16 };

class XMLCharReader {
public:
    enum class Result { Char, End, Illegal };

    XMLCharReader() = default;
    ~XMLCharReader() { Close(); }
    XMLCharReader(const XMLCharReader&) = delete;
    XMLCharReader& operator=(const XMLCharReader&) = delete;

    // Opens the file for raw bytes and picks the decoder by the mark (which stays unread);
    // false when it cannot be opened or rewound.
    [[nodiscard]] bool Open(const std::string& name);
    void Close();
    [[nodiscard]] XMLEncoding Encoding() const { return m_encoding; }
    // Bytes read from the file at a time: a small file's size (4 at least), else 16 KiB. A file
    // holds no more 16-bit units than bytes, so no block of units needs to be larger.
    [[nodiscard]] std::size_t ChunkSize() const { return m_capacity; }

    // Decodes up to `capacity` 16-bit units into `out` and returns how many. `stop` says why
    // fewer came: End at the end of the data, Illegal after a bad UTF-8 sequence (its bytes are
    // consumed, reading may go on after it); Char when the room ran out.
    std::size_t Read(char16_t* out, std::size_t capacity, Result& stop);

private:
    int NextByte()
    {
        if (m_pos == m_end && !Fill())
            return -1;
        return m_buffer[m_pos++];
    }
    bool Fill();
    std::size_t ReadEightBit(char16_t* out, std::size_t capacity, Result& stop);
    std::size_t ReadUtf8(char16_t* out, std::size_t capacity, Result& stop);
    std::size_t ReadUtf16(char16_t* out, std::size_t capacity, Result& stop);
    // One multi-byte UTF-8 sequence after its lead byte: Char (with 1 or 2 units in `out`,
    // `count` set), Illegal, or Char with count 0 for a dropped byte-order mark.
    Result DecodeUtf8Sequence(int lead, char16_t* out, std::size_t& count);
    bool ReadUnit(char16_t& unit);

    kovra::PakInterfaceBase* m_layer = nullptr;  // the layer that opened m_file
    kovra::PakFile* m_file = nullptr;
    std::unique_ptr<unsigned char[]> m_buffer;  // m_capacity bytes, left uninitialised: read before use
    std::size_t m_capacity = 0;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    XMLEncoding m_encoding = XMLEncoding::Utf8;
    bool m_first_char = true;
    bool m_swap_bytes = false;
    bool m_ended = false;  // a broken UTF-16 surrogate pair ends the input for good
};

}  // namespace Tulo
