// Translations from the real German catalog, found through the registry, and
// the sizes the translation and locale exports report.
#include "Library.h"
#include "Registry.h"

#include <cstring>
#include <string>
#include <vector>

using namespace kvtest;

namespace {

// The 2.0 key is looked at first. The older one counts only when the 2.0 key does not exist at
// all, not when it merely lacks a Path.
const wchar_t kLocales20[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales";
const wchar_t kLocales109[] = L"SOFTWARE\\Orvanta\\Kelvora\\1.0.9\\Locales";

// Returns the msgid itself when there is no translation, so callers compare against the English
// text to see that none was found.
std::string TranslateUtf8(const char* msgid)
{
    char buffer[256] = {};
    uint64_t size = sizeof buffer;
    EXPECT_EQ(KV(DLG_GetTranslationUTF8)(msgid, buffer, &size), 0u);
    return buffer;
}

// The catalog's path is read when the service starts: every test sets the
// registry first and starts the service afresh.
class CatalogTest : public testing::Test {
protected:
    void SetUp() override
    {
        DeleteRegistryTree(kLocales20);
        DeleteRegistryTree(kLocales109);
        KV(DLG_Finalize)();
    }
    // The scoped registry values of the test body are already gone here. Stopping the service
    // keeps a path read by this test from serving the next.
    void TearDown() override
    {
        KV(DLG_Finalize)();
        DeleteRegistryTree(kLocales20);
        DeleteRegistryTree(kLocales109);
    }
};

} // namespace

TEST_F(CatalogTest, Utf8TranslationIsSizedInBytes)
{
    ScopedRegistryValue path(kLocales20, L"Path", CatalogFolder());
    const std::string expected = "G\xC3\xBCltig ab"; // 10 bytes, 9 characters
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    // One byte short on purpose: the 10 bytes of text need 11 with the terminator. The call fails
    // but reports the 11, which the second call then uses.
    uint64_t size = expected.size();
    EXPECT_EQ(KV(DLG_GetTranslationUTF8)("Valid From", buffer, &size), 0x80003002u);
    EXPECT_EQ(size, expected.size() + 1);
    EXPECT_EQ(buffer[0], '#') << "nothing is copied into a buffer that is too small";

    size = expected.size() + 1;
    EXPECT_EQ(KV(DLG_GetTranslationUTF8)("Valid From", buffer, &size), 0u);
    EXPECT_EQ(size, expected.size() + 1);
    EXPECT_EQ(std::string(buffer), expected);
    // The terminator is at index 10, so index 11 is the first byte that must be left alone.
    EXPECT_EQ(buffer[expected.size() + 1], '#') << "nothing is written behind the terminator";
}

// The size counts wchar_t units, not bytes: the umlaut is one unit here and two bytes in UTF-8.
// Ten units are too few, and 11 hold the text and its terminator.
TEST_F(CatalogTest, Utf16TranslationIsSizedInUnits)
{
    ScopedRegistryValue path(kLocales20, L"Path", CatalogFolder());
    const std::wstring expected = L"G\u00FCltig bis"; // 10 units
    wchar_t buffer[32];
    wmemset(buffer, L'#', 32);
    uint64_t size = expected.size();
    EXPECT_EQ(KV(DLG_GetTranslationUTF16)(L"Valid To", buffer, &size), 0x80003002u);
    EXPECT_EQ(size, expected.size() + 1);
    EXPECT_EQ(buffer[0], L'#');
    size = expected.size() + 1;
    EXPECT_EQ(KV(DLG_GetTranslationUTF16)(L"Valid To", buffer, &size), 0u);
    EXPECT_EQ(std::wstring(buffer), expected);
    EXPECT_EQ(size, expected.size() + 1);
}

// Catalogs of the gettext kind keep their header under the empty msgid, so a plain lookup would
// return it. A size of 1 is enough for the empty result, and a null text is taken as an empty one.
TEST_F(CatalogTest, EmptyAndUnknownTexts)
{
    ScopedRegistryValue path(kLocales20, L"Path", CatalogFolder());
    char buffer[4] = {'#', '#', '#', '#'};
    uint64_t size = 1;
    EXPECT_EQ(KV(DLG_GetTranslationUTF8)("", buffer, &size), 0u) << "the catalog header is no translation";
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(buffer[0], '\0');
    wchar_t wide[2] = {L'#', L'#'};
    size = 1;
    EXPECT_EQ(KV(DLG_GetTranslationUTF16)(nullptr, wide, &size), 0u);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(TranslateUtf8("Not in the catalog"), "Not in the catalog");
}

TEST_F(CatalogTest, LocaleNameAndItsSize)
{
    wchar_t buffer[16];
    // A null buffer with size 0 asks for the size needed. It gets the same status as a buffer that
    // is too small, so that status alone does not mean a failure.
    uint64_t size = 0;
    EXPECT_EQ(KV(DLG_GetLocale)(nullptr, &size), 0x80003002u);
    EXPECT_EQ(size, 6u); // "de_DE" and the terminator
    size = 5;
    EXPECT_EQ(KV(DLG_GetLocale)(buffer, &size), 0x80003002u);
    size = 6;
    EXPECT_EQ(KV(DLG_GetLocale)(buffer, &size), 0u);
    EXPECT_STREQ(buffer, L"de_DE");
}

// The toolkit keeps a catalog folder it was given for the process, so each of
// these runs in a process of its own.
TEST_F(CatalogTest, OlderKeyIsTheFallBack)
{
    ScopedRegistryValue old(kLocales109, L"Path", CatalogFolder());
    EXPECT_EQ(TranslateUtf8("Valid From"), "G\xC3\xBCltig ab");
}

TEST_F(CatalogTest, OlderKeyIsNotReadWhenTheCurrentKeyExists)
{
    ScopedRegistryValue old(kLocales109, L"Path", CatalogFolder());
    // An empty key is enough to hide the older one, whose Path would have given the German text.
    ScopedRegistryKey current(kLocales20);
    EXPECT_EQ(TranslateUtf8("Valid To"), "Valid To") << "a 2.0 key without Path adds no prefix";
}

TEST_F(CatalogTest, WithoutAnyKeyTextsStayEnglish)
{
    EXPECT_EQ(TranslateUtf8("Valid To"), "Valid To");
}

namespace {

struct PathCase {
    const char* what;
    DWORD type;
    int junk;        // bytes appended behind the folder's text
    bool translated; // whether the folder is found
};

// Lets GoogleTest print the case by its name and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const PathCase& c)
{
    return out << c.what;
}

class PathValue : public CatalogTest, public testing::WithParamInterface<PathCase> {};

} // namespace

TEST_P(PathValue, IsReadAsTextWhateverItsTypeAndTerminator)
{
    const PathCase& c = GetParam();
    std::vector<unsigned char> data;
    // A negative count marks the one case without a folder: its value is a single byte, half a
    // UTF-16 unit, which gives no path.
    if (c.junk >= 0) {
        const std::wstring folder = CatalogFolder();
        // Copies the characters without their terminator, so with a count of 0 the reader has to
        // end the text by the length of the value.
        data.assign(reinterpret_cast<const unsigned char*>(folder.data()),
                    reinterpret_cast<const unsigned char*>(folder.data() + folder.size()));
        // In UTF-16 these four bytes are a NUL and an x. With all four appended, the path has to
        // end at the NUL; with the x taken along, the folder would not be found.
        const unsigned char junk[] = {0, 0, 'x', 0};
        data.insert(data.end(), junk, junk + c.junk);
    } else {
        data = {'a'};
    }
    ScopedRegistryValue path(kLocales20, L"Path", c.type, data);
    EXPECT_EQ(TranslateUtf8("Valid From"), c.translated ? "G\xC3\xBCltig ab" : "Valid From");
}

// The names become part of the test names, so they have to differ from each other and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Catalog, PathValue,
                         testing::Values(PathCase{"RegSzWithoutTerminator", REG_SZ, 0, true},
                                         PathCase{"RegBinary", REG_BINARY, 0, true},
                                         PathCase{"TextEndsAtItsNul", REG_EXPAND_SZ, 4, true},
                                         PathCase{"SingleByte", REG_BINARY, -1, false}),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.what); });
