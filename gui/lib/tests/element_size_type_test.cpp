/*
 * Checks that size type names are matched exactly, and that other spellings, the empty one
 * included, throw an error ending in the text that was given.
 */
#include "gui/lib/element_size_type.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kovra::game::gui {
namespace {

TEST(ElementSizeType, ExactNamesOnlyAndAFatalErrorOtherwise)
{
    EXPECT_EQ(element_size_type_from_str("fit"), ElementSizeType::fit);
    // The accepted text is "const", although the enumerator is called fixed.
    EXPECT_EQ(element_size_type_from_str("const"), ElementSizeType::fixed);
    for (const char* wrong : {"Fit", "fit ", "", "constant"}) {
        SCOPED_TRACE(wrong);
        const kovra::testing::LogCapture log;
        try {
            (void)element_size_type_from_str(wrong);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Wrong element_size_type: ") + wrong);
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui
