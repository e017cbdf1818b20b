/*
 * Checks three plain helpers. errorBoxText decides whether an error message gets a closing full
 * stop, and VendorSite builds the addresses of the vendor's server from a scheme and a host. In
 * LinkScanner, findLinks returns spans of link text and target turns one span's text into the
 * address it opens. Each test runs a table of inputs through the function and compares the results
 * with expected strings.
 */
#include "core/ErrorText.h"
#include "core/LinkScanner.h"
#include "core/VendorSite.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(ErrorTextTest, FullStopOnlyAfterCharactersAboveU002E)
{
    const struct
    {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Password required oder invalid password", "Password required oder invalid password."},
        {"Ends in a full stop.", "Ends in a full stop."},
        {"Ends in a blank ", "Ends in a blank "},
        {"Ends in a comma,", "Ends in a comma,"},
        {"Ends in a hyphen-", "Ends in a hyphen-"},
        {"Ends in a slash/", "Ends in a slash/."},
        {"Ends in a digit 7", "Ends in a digit 7."},
        {"Ends in a quote \"", "Ends in a quote \""},
        {"", ""},
    };
    // A full stop is added only when the last character is above U+002E. '/' is U+002F and '7' is
    // U+0037, so both get one. ',' U+002C, '-' U+002D, '"' U+0022, a blank and '.' itself do not,
    // and an empty message stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(VendorSiteTest, HelpAddressOfAProductName)
{
    // The product name is lower-cased and its spaces become hyphens to form the path segment under
    // /help/. Both cases give plain http.
    EXPECT_EQ(VendorSite::onlineHelpUrl("127.0.0.1:8080", "Quillory").toString(),
              "http://127.0.0.1:8080/help/quillory/");
    EXPECT_EQ(VendorSite::onlineHelpUrl("example.org", "Quillory PDF Text Reader").toString(),
              "http://example.org/help/quillory-pdf-text-reader/");
}

// Every address on the vendor's server, with the scheme its page is published under.
TEST(VendorSiteTest, EveryAddressKeepsItsScheme)
{
    using VendorSite::Scheme;
    const QString host = QStringLiteral("vendor.test");
    // Origins end without a slash while home pages end with one. homePageAddress keeps the host's
    // case as given. Credits, translation, update check and feedback use https, whatever the
    // caller passes, while the uninstall guide uses http.
    const struct
    {
        const char* what;
        QString address;
        const char* expected;
    } cases[] = {
        {"plain origin", VendorSite::origin(Scheme::Http, host), "http://vendor.test"},
        {"secure origin", VendorSite::origin(Scheme::Https, host), "https://vendor.test"},
        {"home page, about box", VendorSite::homePageUrl(Scheme::Http, host).toString(), "http://vendor.test/"},
        {"home page, download fallback", VendorSite::homePageUrl(Scheme::Https, host).toString(),
         "https://vendor.test/"},
        {"home page text keeps the host's case", VendorSite::homePageAddress(Scheme::Http, "Vendor.Test"),
         "http://Vendor.Test/"},
        {"credits", VendorSite::creditsUrl(host).toString(), "https://vendor.test/blog/credits-and-acknowledgements/"},
        {"uninstall guide", VendorSite::uninstallGuideUrl(host).toString(),
         "http://vendor.test/blog/how-to-uninstall-kalvaro-software/"},
        {"translation page", VendorSite::translationPageUrl(host).toString(), "https://vendor.test/translation/"},
        {"translation page with a port: no host", VendorSite::translationPageUrl("127.0.0.1:8080").toString(),
         "https:///translation/"},
        {"update check, https only", VendorSite::updateCheckAddress("127.0.0.1:8080"),
         "https://127.0.0.1:8080/php/check2.php"},
        {"feedback, https only", VendorSite::feedbackAddress(host), "https://vendor.test/php/feedback.php"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.address, QString::fromUtf8(c.expected)) << c.what;
}

// Each text with the links found in it and the addresses they open.
TEST(LinkScannerTest, FindsLinksAndTheirTargets)
{
    // A trailing full stop or comma and an unmatched closing bracket stay outside a link, while a
    // bracket pair inside the address stays in it. A bare e-mail address opens as mailto and a www
    // address as http, with scheme and host lower-cased and the path kept. Text inside angle
    // brackets is found without them.
    const struct
    {
        const char* text;
        QStringList links;
        QStringList targets;
    } cases[] = {
        {"see http://example.com/a.", {"http://example.com/a"}, {"http://example.com/a"}},
        {"mail john.doe+x@mail.example.org, please",
         {"john.doe+x@mail.example.org"},
         {"mailto:john.doe+x@mail.example.org"}},
        {"mailto:a@b.cd", {"mailto:a@b.cd"}, {"mailto:a@b.cd"}},
        {"(at www.kalvaro.com/x)", {"www.kalvaro.com/x"}, {"http://www.kalvaro.com/x"}},
        {"WWW.EXAMPLE.COM/A", {"WWW.EXAMPLE.COM/A"}, {"http://www.example.com/A"}},
        {"(https://en.wikipedia.org/wiki/Foo_(bar))",
         {"https://en.wikipedia.org/wiki/Foo_(bar)"},
         {"https://en.wikipedia.org/wiki/Foo_(bar)"}},
        // Other schemes are no links, and no part of them passes for an e-mail address.
        {"ftp://f.x.org gopher://g.x news:comp.lang.c nntp://n.x/g prospero://p.x telnet://t.x wais://w.x", {}, {}},
        {"news:123@host.example ftp://user@host.example/f TELNET://root@t.x", {}, {}},
        {"HTTPS://x.y/a?b=c", {"HTTPS://x.y/a?b=c"}, {"https://x.y/a?b=c"}},
        // A mail link keeps its address, subject and body, each as it was encoded.
        {"mailto:a@b.cd?subject=Hi%20there&attach=/home/u/.ssh/id_rsa&body=x%26y",
         {"mailto:a@b.cd?subject=Hi%20there&attach=/home/u/.ssh/id_rsa&body=x%26y"},
         {"mailto:a@b.cd?subject=Hi%20there&body=x%26y"}},
        {"mailto:a@b.cd?ATTACH=/etc/passwd&%61ttach=/x&Subject=%E2%82%AC&cc=x@y.z&bcc=q@r.s#f",
         {"mailto:a@b.cd?ATTACH=/etc/passwd&%61ttach=/x&Subject=%E2%82%AC&cc=x@y.z&bcc=q@r.s#f"},
         {"mailto:a@b.cd?Subject=%E2%82%AC"}},
        {"mailto:a@b.cd?subject=100%&body=a b",
         {"mailto:a@b.cd?subject=100%&body=a"},
         {"mailto:a@b.cd?subject=100%25&body=a"}},
        // Without an address there is nothing to write to.
        {"mailto:?to=x@y.z&attach=/x", {}, {}},
        {"two lines http://a.b\nhttp://c.d end", {"http://a.b", "http://c.d"}, {"http://a.b", "http://c.d"}},
        {"not links: nohttp://x http:// www. user@localhost <http://q.r>", {"http://q.r"}, {"http://q.r"}},
        // Addresses are compared as sent, so a host name in Unicode is in its ASCII form.
        {"ünï www.exämple.com", {"www.exämple.com"}, {"http://www.xn--exmple-cua.com"}},
    };
    // Targets are compared fully encoded, so escapes show as sent: a lone % becomes %25, and a
    // blank ends the link. Mail targets keep only subject and body, with the name matched
    // regardless of case but not through escapes, and they drop the fragment.
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QStringList links;
        QStringList targets;
        for (const LinkScanner::Span& span : LinkScanner::findLinks(text)) {
            // The span indexes into the QString, so start and length count UTF-16 units.
            links.append(text.mid(span.start, span.length));
            targets.append(LinkScanner::target(links.last()).toString(QUrl::FullyEncoded));
        }
        EXPECT_EQ(links, c.links) << c.text;
        EXPECT_EQ(targets, c.targets) << c.text;
    }
}

} // namespace
