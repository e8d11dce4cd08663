/*
 * Walks the entries of one folder that match a name pattern. The constructor reads the folder
 * once, and the positions made by begin() share that listing, so they can outlive the iterator and
 * do not see later changes on disk. The filter for files and folders is applied while stepping,
 * not while listing.
 */
#include "base/files/directory_iterator.h"

#include "base/process_paths.h"
#include "platform/file_system.h"

namespace kovra {

namespace {
constexpr std::uint32_t kKnownAttributes = 0xF;
constexpr std::uint32_t kFolderAttribute = 0x8;
}  // namespace

struct DirectoryIterator::Position::Listing {
    std::string folder;
    std::uint32_t filter = 0;
    std::vector<platform::DirectoryListingEntry> entries;
};

std::string DirectoryEntry::full_path() const
{
    return join_path(folder, file_name, {});
}

DirectoryIterator::DirectoryIterator(std::string pattern, std::uint32_t filter)
    : m_pattern(std::move(pattern)), m_filter(filter)
{
    const PathParts parts = split_path(m_pattern);
    auto listing = std::make_shared<Position::Listing>();
    listing->folder = std::string(parts.folder);
    if (listing->folder.empty() && !m_pattern.empty() && (m_pattern[0] == '/' || m_pattern[0] == '\\'))
        listing->folder = "/";  // the root folder, not the current one
    listing->filter = filter;
    const std::string name_pattern = std::string(parts.name) + std::string(parts.extension);
    // A pattern ending in a separator names a folder's contents as Windows never would: no match.
    if (!name_pattern.empty() && platform::list_directory(listing->folder, name_pattern, listing->entries))
        m_listing = std::move(listing);
}

DirectoryIterator::Position DirectoryIterator::begin() const
{
    Position position;
    // There is no listing when the name pattern is empty or the folder could not be listed; the
    // position is then returned as constructed.
    if (!m_listing)
        return position;
    position.m_listing = m_listing;
    // Set ahead of the check because skip_rejected() does nothing while it is false; the call
    // clears it again if no entry passes.
    position.m_accepted = true;
    position.skip_rejected();
    return position;
}

void DirectoryIterator::Position::skip_rejected()
{
    // Stops at the first entry the filter lets through, starting with the current one. With files
    // only and the entries folder, file, index 0 is skipped and 1 accepted; the next step reaches
    // 2, the size, and clears m_accepted, which marks the end.
    for (; m_accepted; ++m_index) {
        if (m_index >= m_listing->entries.size()) {
            m_accepted = false;
            break;
        }
        const bool folder = (m_listing->entries[m_index].attributes & kFolderAttribute) != 0;
        // A filter with neither flag set rejects every entry.
        if ((folder && (m_listing->filter & accept_folders)) || (!folder && (m_listing->filter & accept_files)))
            break;
    }
}

DirectoryIterator::Position& DirectoryIterator::Position::operator++()
{
    // Past the end the step does nothing, so m_listing, which may be null there, is not touched.
    if (m_accepted) {
        ++m_index;
        skip_rejected();
    }
    return *this;
}

DirectoryEntry DirectoryIterator::Position::operator*() const
{
    if (!m_accepted)
        return {};
    const auto& entry = m_listing->entries[m_index];
    return {entry.attributes & kKnownAttributes, m_listing->folder, entry.name};
}

}  // namespace kovra
