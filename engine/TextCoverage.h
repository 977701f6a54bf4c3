// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

// What a text asks of a face: the text cut into clusters (a character with the combining marks
// that follow it), each with the forms that write it alike: as given, composed and decomposed. A
// face has the text when, for every cluster, it maps each character of one of its forms; characters
// that need no glyph (white space, control and format characters, variation selectors) are left
// out of the forms.
class TextCoverage final {
public:
    explicit TextCoverage(const QString &text);

    struct Cluster {
        int start = 0; // in UTF-16 units of the text
        int length = 0;
        std::vector<std::vector<char32_t>> forms; // distinct, at least one; empty for a blank
    };
    const std::vector<Cluster> &clusters() const { return m_clusters; }

    // Whether `maps(c)` holds for every character of some form of the cluster.
    template<typename Maps> static bool covers(const Cluster &cluster, Maps maps)
    {
        for (const std::vector<char32_t> &form : cluster.forms) {
            bool all = true;
            for (const char32_t c : form) {
                if (!maps(c)) {
                    all = false;
                    break;
                }
            }
            if (all)
                return true;
        }
        return false;
    }
    // Whether every cluster of the text is covered.
    template<typename Maps> bool coveredBy(Maps maps) const
    {
        for (const Cluster &cluster : m_clusters) {
            if (!covers(cluster, maps))
                return false;
        }
        return true;
    }

    // A character drawn without a glyph of its own, which a face need not map.
    static bool needsNoGlyph(char32_t c);
    // Whether `c` joins the cluster of the character before it.
    static bool isMark(char32_t c);

private:
    std::vector<Cluster> m_clusters;
};
