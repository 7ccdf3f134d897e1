// The commands' tab-separated output as rows of fields.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::vector<std::string>> tsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        // Two tabs in a row give an empty field, but a tab at the end of a line adds none, and an
        // empty line gives a row without fields.
        for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace testing_support
