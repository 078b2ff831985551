#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosting/signin/SignInRecord.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

void Append(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// Stream header (root 1, header id -1, version 1.0) and the string record's code and id 1.
const std::vector<std::uint8_t> kHead = Bytes({0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                               0x06, 1, 0, 0, 0});

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SignInRecord, IsOneStringObjectInAnNrbfStream) {
    std::vector<std::uint8_t> expected = kHead;
    const std::string text = "name:Asha email:asha@example.org";
    expected.push_back(static_cast<std::uint8_t>(text.size()));
    Append(expected, text);
    expected.push_back(0x0b);
    EXPECT_EQ(SignInRecord::Bytes("Asha", "asha@example.org"), expected);

    // Without a sign-in both values are empty; the labels stay.
    expected = kHead;
    expected.push_back(12);
    Append(expected, "name: email:");
    expected.push_back(0x0b);
    EXPECT_EQ(SignInRecord::Bytes("", ""), expected);
}

TEST(SignInRecord, ALongTextTakesATwoByteLengthCountingBytesNotCharacters) {
    const std::string name(60, 'n'), email = std::string(60, 'e') + "\xc3\xa9";  // 'é' is two bytes
    const std::size_t length = 5 + name.size() + 7 + email.size();              // 134
    std::vector<std::uint8_t> expected = kHead;
    expected.push_back(static_cast<std::uint8_t>(0x80 | (length & 0x7f)));
    expected.push_back(static_cast<std::uint8_t>(length >> 7));
    Append(expected, "name:" + name + " email:" + email);
    expected.push_back(0x0b);
    EXPECT_EQ(SignInRecord::Bytes(name, email), expected);
}

TEST(SignInRecord, EachWriteReplacesTheFileAndAFailureIsLoggedNotThrown) {
    TestApp t;
    const fs::path dir = t.dataDir();
    ASSERT_TRUE(SignInRecord::Write(dir.string(), "A longer first name", "first@example.org"));
    ASSERT_TRUE(SignInRecord::Write(dir.string(), "Bo", ""));
    EXPECT_EQ(FileBytes(dir / SignInRecord::kFileName), SignInRecord::Bytes("Bo", ""));
    EXPECT_FALSE(fs::exists(dir / (std::string(SignInRecord::kFileName) + ".tmp")));

    // A data folder that is a file cannot hold the record.
    const fs::path blocked = dir / "not-a-folder";
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(SignInRecord::Write(blocked.string(), "Bo", ""));
    EXPECT_TRUE(t->LogSink().Contains("cannot be written"));
}

}  // namespace
