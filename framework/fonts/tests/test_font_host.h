#pragma once
// A font host for the font tests: images are served from memory by path, loads are counted and
// error texts kept.

#include "framework/fonts/font_host.h"
#include "framework/image/memory_image.h"
#include "framework/image/shared_image_handle.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tulo::testing {

class TestFontHost : public FontHost {
public:
    // An image of the given size, each pixel opaque white with its column as blue, served under
    // the path (any case).
    MemoryImage& AddImage(const std::string& path, int width, int height)
    {
        auto& entry = m_images[Upper(path)];
        entry = std::make_unique<Entry>();
        entry->image = std::make_unique<MemoryImage>(nullptr);
        entry->image->SetSize(width, height);
        std::uint32_t* bits = entry->image->GetBits();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bits[y * width + x] = 0xFFFFFF00u | static_cast<std::uint32_t>(x & 0xFF);
        entry->image->MarkBitsChanged();
        entry->record.mImage = entry->image.get();
        return *entry->image;
    }

    void ShowErrorMessage(const std::string& text) override { errors.push_back(text); }
    SharedImageHandle GetSharedImage(const std::string& path, const std::string&, bool* created) override
    {
        ++requests;
        const auto found = m_images.find(Upper(path));
        if (found == m_images.end())
            return SharedImageHandle();
        if (created)
            *created = !found->second->given;
        found->second->given = true;
        return SharedImageHandle(&found->second->record);
    }
    ImageHost* GetImageHost() override { return nullptr; }

    // The message part of each error text: after the prefix's line break, before " on Line".
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& e : errors) {
            const auto start = e.find("\r\n") + 2;
            const auto end = e.find(" on Line ");
            out.push_back(e.substr(start, end == std::string::npos ? std::string::npos : end - start));
        }
        return out;
    }

    std::vector<std::string> errors;
    int requests = 0;

private:
    struct Entry {
        SharedImage record;
        std::unique_ptr<MemoryImage> image;
        bool given = false;
    };
    static std::string Upper(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    std::map<std::string, std::unique_ptr<Entry>> m_images;
};

}  // namespace Tulo::testing
