// The state digest a run writes (HALCYRA_STATE_DIGEST), read back: one block
// of "key: value" lines for each record, blocks apart by a blank line, each
// under its label ("exit" for the one taken at the end).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace gamerun {

struct DigestBlock {
    std::map<std::string, std::string> values;

    bool Has(const std::string& key) const { return values.count(key) != 0; }
    // The value's text; empty, and a failure, when the key is missing.
    std::string Text(const std::string& key) const
    {
        const auto found = values.find(key);
        if (found != values.end()) return found->second;
        ADD_FAILURE() << "no \"" << key << "\" in the digest labelled \"" << Label() << "\"";
        return {};
    }
    // The value's index-th number (values such as a position hold two); not a
    // number, and a failure, when there is none.
    double Number(const std::string& key, size_t index = 0) const
    {
        std::istringstream words(Text(key));
        std::string word;
        for (size_t i = 0; words >> word; ++i) {
            if (i != index) continue;
            char* end = nullptr;
            const double value = std::strtod(word.c_str(), &end);
            if (*end == '\0') return value;
            break;
        }
        ADD_FAILURE() << "\"" << key << "\" holds no number " << index << " in \"" << Label() << "\"";
        return std::nan("");
    }
    std::string Label() const
    {
        const auto found = values.find("label");
        return found != values.end() ? found->second : std::string();
    }
};

struct StateDigest {
    std::vector<DigestBlock> blocks;  // in the order they were written

    // The first block with the label; an empty one, and a failure, when none has it.
    const DigestBlock& operator[](const std::string& label) const
    {
        for (const DigestBlock& block : blocks) {
            if (block.Label() == label) return block;
        }
        ADD_FAILURE() << "no digest labelled \"" << label << "\" among " << blocks.size();
        static const DigestBlock none;
        return none;
    }
};

inline StateDigest ParseStateDigest(const std::string& text)
{
    StateDigest digest;
    std::istringstream lines(text);
    std::string line;
    bool open = false;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            open = false;
            continue;
        }
        if (!open) digest.blocks.emplace_back();
        open = true;
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) {
            ADD_FAILURE() << "a digest line without a key: " << line;
            continue;
        }
        digest.blocks.back().values[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return digest;
}

}  // namespace gamerun
