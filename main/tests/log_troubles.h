#pragma once
// The lines of a program log that report an error, a failed expectation, a missing font, a piece
// not wired, a file that could not be opened or looked for in vain, or a resource group the data
// does not declare, less those a run expects.

#include <sstream>
#include <string>
#include <vector>

namespace kovra::game::testing {

inline std::vector<std::string> log_troubles(const std::string& log, const std::vector<std::string>& expected = {})
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const bool trouble = line.find("error") != std::string::npos || line.find("EXPECT") != std::string::npos ||
                             line.find("Cannot open") != std::string::npos || line.find("not wired") != std::string::npos ||
                             line.find("no manifest declares") != std::string::npos ||
                             (line.find("p_FileExists(") != std::string::npos && line.ends_with(") = 0")) ||
                             (line.find("No ") != std::string::npos && line.find(" font") != std::string::npos);
        bool known = false;
        for (const std::string& e : expected)
            known = known || line.find(e) != std::string::npos;
        if (trouble && !known)
            found.push_back(line);
    }
    return found;
}

// Lines as one text, a line each (a failure message listing the troubles found).
inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace kovra::game::testing
