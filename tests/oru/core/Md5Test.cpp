/*
 * Checks MD5 and HMAC-MD5 against known digests, and the streaming calls against the single-call
 * one. Every digest is 16 raw bytes and is turned into hex text before comparing, which keeps
 * failure messages readable. The streaming form needs Md5Init first, then the updates in message
 * order, then Md5Final.
 */
#include "OruLib/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The array size in the parameter is not enforced by the language; the caller must supply 16
// bytes. The high half of each byte comes first, in lower case like the expected texts.
std::string Hex(const uint8_t digest[16])
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string Md5Of(const std::string& message)
{
    uint8_t digest[16];
    // The length is passed explicitly, so a zero byte in the message would not end it.
    Kova::Md5Buffer(message.data(), static_cast<int32_t>(message.size()), digest);
    return Hex(digest);
}

} // namespace

TEST(Md5, Rfc1321Suite)
{
    // The 62-character message leaves no room for the padding in its first 64-byte block, and the
    // 80-digit one is longer than a block.
    const struct {
        const char* mMessage;
        const char* mDigest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Of(c.mMessage), c.mDigest) << '"' << c.mMessage << '"';
}

TEST(Md5, PiecewiseUpdatesMatchOneUpdate)
{
    // The pattern gives 128 different bytes, so a piece that is skipped, repeated or misplaced
    // changes the digest.
    std::vector<uint8_t> data(128);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    uint8_t whole[16];
    Kova::Md5Buffer(data.data(), 128, whole);
    // Each list adds up to 128. The splits leave a block one byte short, fill it exactly, or cross
    // its end; lengths of 0 and -5 must add nothing.
    for (const std::vector<int32_t>& pieces :
         std::vector<std::vector<int32_t>>{{63, 1, 64}, {1, 127}, {55, 1, 72}, {64, 64}, {0, 128, -5}}) {
        Kova::Md5Context context;
        Kova::Md5Init(context);
        int32_t at = 0;
        for (int32_t piece : pieces) {
            Kova::Md5Update(context, data.data() + at, piece);
            // Only positive pieces consumed data, so the read position must not move back for -5.
            at += piece > 0 ? piece : 0;
        }
        uint8_t digest[16];
        Kova::Md5Final(context, digest);
        EXPECT_EQ(Hex(digest), Hex(whole)) << pieces.size();
    }
}

TEST(Md5, PaddingBoundaries)
{
    // Lengths around the 56-byte padding boundary, against known digests.
    EXPECT_EQ(Md5Of(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    // With 55 bytes, the 0x80 marker and the 8-byte length fill one block exactly. One byte more
    // pushes the length into a second block, and 64 bytes need a whole block of padding.
    EXPECT_EQ(Md5Of(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Md5Of(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(HmacMd5, Rfc2104Vectors)
{
    const struct {
        std::string mKey;
        std::string mData;
        const char* mDigest;
    } cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xAA'), std::string(50, '\xDD'), "56be34521d144c88dbb8c733f0e8b3f6"},
        // Keys longer than a block are hashed first (RFC 2202 vector).
        {std::string(80, '\xAA'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
    };
    for (const auto& c : cases) {
        uint8_t digest[16];
        Kova::HmacMd5(c.mKey.data(), static_cast<int32_t>(c.mKey.size()), c.mData.data(),
                      static_cast<int32_t>(c.mData.size()), digest);
        EXPECT_EQ(Hex(digest), c.mDigest) << c.mData;
    }
}

TEST(HmacMd5, BuiltinKeyIsStable)
{
    // No known digest is used for this key. Equal input must repeat its result, and changing just
    // the last letter must alter it.
    uint8_t first[16], second[16], other[16];
    Kova::HmacMd5BuiltinKey("profile", 7, first);
    Kova::HmacMd5BuiltinKey("profile", 7, second);
    Kova::HmacMd5BuiltinKey("profilf", 7, other);
    EXPECT_EQ(Hex(first), Hex(second));
    EXPECT_NE(Hex(first), Hex(other));
}

TEST(Md5, Files)
{
    uint8_t digest[16];
    // A file that can't be opened returns 1; success is 0.
    EXPECT_EQ(Kova::Md5File("/nonexistent/kova-md5-missing", digest), 1);
    const std::string path = testing::TempDir() + "kova_md5_file.bin";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // 3000 is 2 * 1024 + 952, so the last piece is a short one.
    const std::string content(3000, 'q'); // several 1024-byte pieces
    std::fwrite(content.data(), 1, content.size(), file);
    // Closing flushes the buffered bytes; before that, Md5File could see a shorter file.
    std::fclose(file);
    EXPECT_EQ(Kova::Md5File(path.c_str(), digest), 0);
    EXPECT_EQ(Hex(digest), Md5Of(content));
    std::remove(path.c_str());
}
