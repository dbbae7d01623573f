// The store file's text form: what it reads, what it refuses, and that a rewrite keeps every
// value of every type byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/RegistryText.h"

namespace {

std::string bytesOf(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// One key of each sort of value, as the file holds it after a rewrite.
const char* const kCanonical =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Pixane\\Settings]\n"
    "\"Dir\"=\"/home/ann/Pictures \\\"old\\\" \\\\ \xC3\xA9t\xC3\xA9\"\n"
    "\"seRT\"=dword:0000000a\n"
    "\"Expand\"=hex(2):25,48,4f,4d,45,25,00\n"
    "\"Blob\"=hex:00,ff\n"
    "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n"
    "\"Empty\"=hex(1):\n"
    "@=\"default\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Other Program]\n"
    "\n";

RegistryDocument canonicalDocument() {
    RegistryDocument d;
    RegistryKey& k = d.addKey("HKEY_CURRENT_USER\\Software\\Pixane\\Settings");
    k.setValue("Dir", REG_SZ,
               std::string("/home/ann/Pictures \"old\" \\ \xC3\xA9t\xC3\xA9") + '\0');
    k.setValue("seRT", REG_DWORD, bytesOf({10, 0, 0, 0}));
    k.setValue("Expand", REG_EXPAND_SZ, std::string("%HOME%") + '\0');
    k.setValue("Blob", REG_BINARY, bytesOf({0, 255}));
    k.setValue("Q", 11, bytesOf({1, 0, 0, 0, 0, 0, 0, 0}));
    k.setValue("Empty", REG_SZ, "");
    k.setValue("", REG_SZ, std::string("default") + '\0');
    d.addKey("HKEY_CURRENT_USER\\Software\\Other Program");
    return d;
}

std::string withCrLf(std::string text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

}  // namespace

TEST(RegistryText, ReadsAndWritesEveryKindOfValue) {
    const RegistryParse parse = parseRegistryText(kCanonical);
    ASSERT_TRUE(parse.ok()) << parse.error << " at line " << parse.line;
    EXPECT_EQ(parse.document, canonicalDocument());
    EXPECT_EQ(formatRegistryText(canonicalDocument()), kCanonical);

    const RegistryParse crlf = parseRegistryText(withCrLf(kCanonical));
    ASSERT_TRUE(crlf.ok()) << crlf.error;
    EXPECT_EQ(crlf.document, canonicalDocument());
}

TEST(RegistryText, AcceptsWhatTheExportToolAndPeopleWrite) {
    const std::string key = "[HKEY_CURRENT_USER\\A]\n";
    struct Case {
        const char* what;
        std::string text;
        std::uint32_t type;
        std::string data;
    };
    const std::string header = "Windows Registry Editor Version 5.00\n";
    const Case cases[] = {
        {"byte order mark, comment, blanks around =",
         "\xEF\xBB\xBF" + header + "; note\n" + key + "  \"v\" = dword:7  \n", REG_DWORD,
         bytesOf({7, 0, 0, 0})},
        {"hex over several lines", header + key + "\"v\"=hex(7):61,00,\\\n  62,00,\\\n  00\n", 7,
         bytesOf({'a', 0, 'b', 0, 0})},
        {"upper-case hex digits", header + key + "\"v\"=hex(4):0A,0B\n", REG_DWORD,
         bytesOf({10, 11})},
        {"a later line wins, names without regard to case",
         header + key + "\"v\"=dword:1\n\"V\"=dword:2\n", REG_DWORD, bytesOf({2, 0, 0, 0})},
        {"bytes that are not UTF-8 kept", header + key + "\"v\"=\"\xE9\"\n", REG_SZ,
         bytesOf({0xE9, 0})},
    };
    for (const Case& c : cases) {
        const RegistryParse parse = parseRegistryText(c.text);
        ASSERT_TRUE(parse.ok()) << c.what << ": " << parse.error;
        const RegistryKey* k = parse.document.findKey("hkey_current_user\\a");
        ASSERT_NE(k, nullptr) << c.what;
        ASSERT_EQ(k->values().size(), 1u) << c.what;
        EXPECT_EQ(k->values()[0].type, c.type) << c.what;
        EXPECT_EQ(k->values()[0].data, c.data) << c.what;
    }
    EXPECT_TRUE(parseRegistryText("").ok());
    EXPECT_TRUE(parseRegistryText("\n\r\n").document.keys().empty());
}

TEST(RegistryText, RefusesTextItDoesNotUnderstand) {
    const std::string header = "Windows Registry Editor Version 5.00\n";
    const std::string key = "[HKEY_CURRENT_USER\\A]\n";
    const std::pair<const char*, std::string> cases[] = {
        {"no header", key},
        {"old format", "REGEDIT4\n" + key},
        {"UTF-16 export", bytesOf({0xFF, 0xFE, 'W', 0})},
        {"value before any key", header + "\"v\"=dword:1\n"},
        {"section not closed", header + "[HKEY_CURRENT_USER\\A\n"},
        {"key deletion", header + "[-HKEY_CURRENT_USER\\A]\n"},
        {"empty key name", header + "[HKEY_CURRENT_USER\\\\A]\n"},
        {"value deletion", header + key + "\"v\"=-\n"},
        {"unknown escape", header + key + "\"v\"=\"a\\n\"\n"},
        {"string not closed", header + key + "\"v\"=\"abc\n"},
        {"text after the string", header + key + "\"v\"=\"abc\" x\n"},
        {"dword of nine digits", header + key + "\"v\"=dword:123456789\n"},
        {"dword not hex", header + key + "\"v\"=dword:12g\n"},
        {"hex byte of three digits", header + key + "\"v\"=hex:123\n"},
        {"hex without ':'", header + key + "\"v\"=hex(2)41\n"},
        {"dangling comma", header + key + "\"v\"=hex:41,\n"},
        {"continuation at the end", header + key + "\"v\"=hex:41,\\\n"},
        {"stray line", header + key + "v=1\n"},
    };
    for (const auto& [what, text] : cases) EXPECT_FALSE(parseRegistryText(text).ok()) << what;
    EXPECT_EQ(parseRegistryText(header + key + "\n\"v\"=\"abc\n").line, 4);
}

TEST(RegistryText, TextThatAQuotedStringCannotHoldIsWrittenAsHex) {
    RegistryDocument d;
    RegistryKey& k = d.addKey("HKEY_CURRENT_USER\\A");
    k.setValue("latin1", REG_SZ, bytesOf({'/', 0xE9, 0}));
    k.setValue("lines", REG_SZ, std::string("a\nb\r") + '\0');
    k.setValue("inner nul", REG_SZ, bytesOf({'a', 0, 'b', 0}));
    k.setValue("no nul", REG_SZ, "ab");
    k.setValue("short dword", REG_DWORD, bytesOf({1, 2}));
    k.setValue("long binary", REG_BINARY, std::string(100, 'x'));
    const std::string text = formatRegistryText(d);
    EXPECT_NE(text.find("\"latin1\"=hex(1):2f,e9,00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"short dword\"=hex(4):01,02\n"), std::string::npos) << text;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, 80u) << "long line in\n" << text;
    const RegistryParse back = parseRegistryText(text);
    ASSERT_TRUE(back.ok()) << back.error << " at line " << back.line << "\n" << text;
    EXPECT_EQ(back.document, d);
}
