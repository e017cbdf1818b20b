#pragma once

#include <QString>

#include <vector>

// A web link's address written after its words in a page's text ("the manual <https://example.org/manual>"), where
// the words are not the address itself.
namespace LinkAddresses {

struct Link
{
    // The words the link covers, and those on its last line, after which the address goes.
    QString words;
    QString lastWords;
    QString address;
};

// Whether the words say the address already: the address itself, without its scheme ("https://", "mailto:") or
// its closing slash.
bool wordsAreAddress(const QString& words, const QString& address);

// The page's text with each link's address after the first place its last words stand that comes after the
// previous link's (the links in the order the page stores them), or anywhere when there is none; a link whose
// words are not in the text, or are the address, adds nothing.
QString withAddresses(const QString& pageText, const std::vector<Link>& links);

} // namespace LinkAddresses
