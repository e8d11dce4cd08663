#pragma once
// A demo remade on purpose (KOVRA_RECORD_DEMOS=1) is kept only when the test that replays it
// passes on it whole: the new listing is replayed and checked like the kept one, and written over
// the kept file at the end of the test's scope only when no check failed, so a recording cannot
// bake in a play that ends short or wrong.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace kovra::game::testing {

// Writes a new recording's listing over the kept one when the test that made it ends without a
// failure (at the end of its scope, after every check).
class KeepListingIfPassed {
public:
    KeepListingIfPassed(bool recording, const char* file, const std::string& listing)
        : m_recording(recording), m_file(file), m_listing(listing)
    {
    }
    ~KeepListingIfPassed()
    {
        if (!m_recording)
            return;
        if (::testing::Test::HasFailure()) {
            std::fprintf(stderr, "the new recording fails its checks: %s is left as it was\n", m_file);
            return;
        }
        std::ofstream(m_file, std::ios::binary) << m_listing;
    }
    KeepListingIfPassed(const KeepListingIfPassed&) = delete;
    KeepListingIfPassed& operator=(const KeepListingIfPassed&) = delete;

private:
    bool m_recording;
    const char* m_file;
    const std::string& m_listing;
};

}  // namespace kovra::game::testing
