#pragma once
// Decodes the characters of an XML file opened through the pack-file layer: 8-bit (each byte
// is its own code), UTF-8 or UTF-16 in either byte order, chosen by the byte-order mark.
// Characters beyond U+FFFF come out as surrogate pairs, one unit per call.

#include <cstddef>
#include <string>
#include <vector>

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

    // Opens the file for raw bytes and picks the decoder by the mark (which stays unread).
    [[nodiscard]] bool Open(const std::string& name);
    void Close();
    [[nodiscard]] XMLEncoding Encoding() const { return m_encoding; }

    // The next 16-bit unit; End at the end of the data, Illegal for a bad UTF-8 sequence.
    Result Next(char16_t& c)
    {
        if (m_has_pending) {
            m_has_pending = false;
            c = m_pending;
            return Result::Char;
        }
        if (m_encoding == XMLEncoding::EightBit) {
            const int byte = NextByte();
            if (byte < 0)
                return Result::End;
            c = static_cast<char16_t>(byte);
            return Result::Char;
        }
        return m_encoding == XMLEncoding::Utf8 ? NextUtf8(c) : NextUtf16(c);
    }

private:
    int NextByte()
    {
        if (m_pos == m_end && !Fill())
            return -1;
        return m_buffer[m_pos++];
    }
    bool Fill();
    Result NextUtf8(char16_t& c);
    Result NextUtf16(char16_t& c);
    bool ReadUnit(char16_t& unit);
    void Deliver(char32_t code_point, char16_t& c);

    kovra::PakInterfaceBase* m_layer = nullptr;  // the layer that opened m_file
    kovra::PakFile* m_file = nullptr;
    std::vector<unsigned char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    XMLEncoding m_encoding = XMLEncoding::Utf8;
    bool m_first_char = true;
    bool m_swap_bytes = false;
    bool m_ended = false;  // a broken UTF-16 surrogate pair ends the input for good
    bool m_has_pending = false;
    char16_t m_pending = 0;
};

}  // namespace Tulo
