#include "KovaAppFramework/platform/Registry.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "tests/oru/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace Kova;
using Kova::Test::ReadDiskFile;
using Kova::Test::TempFolder;

namespace {

const std::string kKey = "SOFTWARE\\Company\\Product";

// Each test starts with a registry loaded from a fresh folder.
class Registry : public testing::Test {
protected:
    void SetUp() override
    {
        UnloadRegistry();
        LoadRegistryFile(mPath);
    }
    void TearDown() override { UnloadRegistry(); }

    // Saves, forgets and loads the registry again from its file.
    void Reload()
    {
        ASSERT_TRUE(SaveRegistryFile());
        UnloadRegistry();
        LoadRegistryFile(mPath);
    }

    // Loads the registry from the given file bytes.
    void LoadBytes(const std::string& bytes)
    {
        UnloadRegistry();
        mFolder.Write("registry.bin", bytes);
        LoadRegistryFile(mPath);
    }

    // True when the loaded tree is an empty root: version and one flags byte.
    bool IsEmpty()
    {
        DataSync sync;
        sync.InitWrite(64);
        return SyncRegistry(sync) && sync.GetWriter()->GetLength() == 5;
    }

    TempFolder mFolder;
    std::string mPath = mFolder / "registry.bin";
};

std::string Int32Bytes(int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// A registry.bin body in the file's own terms.
std::string Text(const std::string& name)
{
    const uint16_t length = uint16_t(name.size());
    return std::string(reinterpret_cast<const char*>(&length), 2) + name;
}

} // namespace

TEST_F(Registry, EveryValueTypeRoundTripsThroughTheFile)
{
    const std::string bytes("\0\x01\xFF\r\n", 5);
    ASSERT_TRUE(RegistryWriteString(kKey, "Name", "Player One"));
    ASSERT_TRUE(RegistrySetValue(kKey, "Blob", FRegVal::kBytes, bytes.data(), int(bytes.size())));
    ASSERT_TRUE(RegistryWriteInt(kKey + "\\Sub", "Volume", -123456));
    ASSERT_TRUE(RegistryWriteBool(kKey, "Full", true));
    ASSERT_TRUE(RegistryWriteString(kKey, "Empty", ""));
    Reload();

    std::string text;
    ASSERT_TRUE(RegistryReadString(kKey, "name", text));
    EXPECT_EQ(text, "Player One");
    ASSERT_TRUE(RegistryReadString(kKey, "Empty", text));
    EXPECT_EQ(text, "");
    char blob[16];
    int type = 0;
    int length = sizeof blob;
    ASSERT_TRUE(RegistryQueryValue(kKey, "BLOB", &type, blob, &length));
    EXPECT_EQ(type, FRegVal::kBytes);
    EXPECT_EQ(std::string(blob, size_t(length)), bytes);
    int32_t volume = 0;
    ASSERT_TRUE(RegistryReadInt(kKey + "\\sub", "volume", volume));
    EXPECT_EQ(volume, -123456);
    bool full = false;
    ASSERT_TRUE(RegistryReadBool(kKey, "Full", full));
    EXPECT_TRUE(full);
    EXPECT_FALSE(RegistryReadInt(kKey, "Name", volume)); // wrong type
    EXPECT_FALSE(RegistryReadString(kKey + "\\Sub", "Volume", text));
}

TEST_F(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    ASSERT_TRUE(RegistryWriteInt("Root\\Key", "Volume", 1));
    ASSERT_TRUE(RegistryWriteInt("ROOT\\key", "VOLUME", 2));
    Reload();
    int32_t value = 0;
    ASSERT_TRUE(RegistryReadInt("root\\KEY", "volume", value));
    EXPECT_EQ(value, 2);
    std::vector<std::string> names;
    ASSERT_TRUE(RegistryEnumKeys("rOOt", names));
    EXPECT_EQ(names, std::vector<std::string>{"Key"});
    EXPECT_NE(ReadDiskFile(mPath).find("Volume"), std::string::npos);
}

TEST_F(Registry, ValueSetAndGetRules)
{
    FRegVal value;
    EXPECT_TRUE(value.Set(FRegVal::kText, "abcd", 4));
    EXPECT_EQ(value.mType, FRegVal::kText);
    EXPECT_TRUE(value.Set(FRegVal::kBytes, "abcd", 4));
    EXPECT_EQ(value.mData, "abcd");
    EXPECT_FALSE(value.Set(FRegVal::kInt32, "abc", 3)); // an integer needs 4 bytes
    EXPECT_FALSE(value.Set(2, "abcd", 4));
    EXPECT_EQ(value.mType, FRegVal::kBytes);

    ASSERT_TRUE(value.Set(FRegVal::kText, "hello", 5));
    int length = 0;
    EXPECT_TRUE(value.Get(nullptr, nullptr, &length)); // size query
    EXPECT_EQ(length, 6);
    char six[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    length = 6;
    EXPECT_TRUE(value.Get(nullptr, six, &length));
    EXPECT_STREQ(six, "hello");
    char four[5] = "....";
    length = 4;
    int type = 0;
    EXPECT_FALSE(value.Get(&type, four, &length));
    EXPECT_EQ(std::string(four), "hell");
    EXPECT_EQ(length, 6);
    EXPECT_EQ(type, FRegVal::kText);

    FRegVal none;
    length = 4;
    EXPECT_FALSE(none.Get(&type, four, &length));
    EXPECT_EQ(type, FRegVal::kNone);
}

TEST_F(Registry, SettingAValueAnswersWhetherTheKeyExists)
{
    // A value its own rules refuse is not stored, but the key it was meant
    // for exists afterwards, and that is the answer.
    EXPECT_TRUE(RegistrySetValue(kKey, "Bad", FRegVal::kInt32, "abc", 3));
    int type = 0;
    int length = 0;
    EXPECT_FALSE(RegistryQueryValue(kKey, "Bad", &type, nullptr, &length));
    EXPECT_TRUE(RegistryDeleteKey(kKey));
}

TEST_F(Registry, DeletingKeysAndValues)
{
    ASSERT_TRUE(RegistryWriteInt("A\\B\\C", "v", 1));
    ASSERT_TRUE(RegistryWriteInt("A\\B", "w", 2));
    ASSERT_TRUE(RegistryWriteInt("A", "x", 3));
    EXPECT_TRUE(RegistryDeleteValue("A", "X"));
    EXPECT_FALSE(RegistryDeleteValue("A", "x"));
    EXPECT_TRUE(RegistryDeleteKey("a\\b"));
    EXPECT_FALSE(RegistryDeleteKey("A\\B"));
    int32_t value = 0;
    EXPECT_FALSE(RegistryReadInt("A\\B\\C", "v", value));
    std::vector<std::string> names = {"stale"};
    EXPECT_FALSE(RegistryEnumKeys("A\\B", names));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(RegistryEnumKeys("A", names));
    EXPECT_TRUE(names.empty());
}

TEST_F(Registry, NothingWorksBeforeLoading)
{
    UnloadRegistry();
    EXPECT_FALSE(RegistryWriteInt(kKey, "v", 1));
    int32_t value = 0;
    EXPECT_FALSE(RegistryReadInt(kKey, "v", value));
    EXPECT_FALSE(RegistryDeleteKey(kKey));
    EXPECT_FALSE(SaveRegistryFile());
    EXPECT_FALSE(ReadDiskFile(mPath).size());
}

TEST_F(Registry, FileLayout)
{
    ASSERT_TRUE(RegistryWriteInt("K", "v", 7));
    ASSERT_TRUE(SaveRegistryFile());
    const std::string expected = Int32Bytes(1) + "\x01" + Int32Bytes(1) + Text("K") + Int32Bytes(-1) + "\x02" +
                                 Int32Bytes(1) + Text("v") + Int32Bytes(-1) + "\x04" + Int32Bytes(7);
    EXPECT_EQ(ReadDiskFile(mPath), expected);
}

TEST_F(Registry, EveryTruncationGivesAnEmptyRegistry)
{
    ASSERT_TRUE(RegistryWriteString("A\\B", "text", "value"));
    ASSERT_TRUE(RegistryWriteInt("A", "int", 5));
    ASSERT_TRUE(SaveRegistryFile());
    const std::string whole = ReadDiskFile(mPath);
    for (size_t length = 0; length < whole.size(); ++length) {
        LoadBytes(whole.substr(0, length));
        EXPECT_TRUE(IsEmpty()) << length;
        int32_t value = 0;
        EXPECT_FALSE(RegistryReadInt("A", "int", value)) << length;
    }
    LoadBytes(whole);
    EXPECT_FALSE(IsEmpty());
}

TEST_F(Registry, ReferencesThatCannotResolveGiveAnEmptyRegistry)
{
    const std::string version = Int32Bytes(1);
    const std::string cases[] = {
        // a key that refers to itself (id 0, still being read)
        version + "\x01" + Int32Bytes(1) + Text("K") + Int32Bytes(-1) + "\x01" + Int32Bytes(1) + Text("Loop") +
            Int32Bytes(0),
        // a grandchild that refers to its grandparent
        version + "\x01" + Int32Bytes(1) + Text("K") + Int32Bytes(-1) + "\x01" + Int32Bytes(1) + Text("C") +
            Int32Bytes(-1) + "\x01" + Int32Bytes(1) + Text("Up") + Int32Bytes(0),
        // a value slot that refers to a key
        version + "\x03" + Int32Bytes(1) + Text("K") + Int32Bytes(-1) + std::string(1, '\0') + Int32Bytes(1) +
            Text("v") + Int32Bytes(0),
        // a subkey slot that refers to a value
        version + "\x01" + Int32Bytes(2) + Text("A") + Int32Bytes(-1) + "\x02" + Int32Bytes(1) + Text("v") +
            Int32Bytes(-1) + "\x04" + Int32Bytes(9) + Text("B") + Int32Bytes(1),
        // an id never seen
        version + "\x02" + Int32Bytes(1) + Text("v") + Int32Bytes(12345),
        // the root has no id: the first object met is 0
        version + "\x01" + Int32Bytes(1) + Text("Root") + Int32Bytes(0),
    };
    for (const std::string& bytes : cases) {
        LoadBytes(bytes);
        EXPECT_TRUE(IsEmpty());
    }
}

// Files written by other programs may share a key or value read earlier.
TEST_F(Registry, ReferencesToObjectsReadEarlierShareThem)
{
    const std::string version = Int32Bytes(1);
    // A (id 0) holds value v (id 1) = 9; B (id 2) holds w -> value 1 and
    // sub -> key A, a key finished before B began.
    const std::string bytes = version + "\x01" + Int32Bytes(2) + Text("A") + Int32Bytes(-1) + "\x02" + Int32Bytes(1) +
                              Text("v") + Int32Bytes(-1) + "\x04" + Int32Bytes(9) + Text("B") + Int32Bytes(-1) +
                              "\x03" + Int32Bytes(1) + Text("sub") + Int32Bytes(0) + Int32Bytes(1) + Text("w") +
                              Int32Bytes(1);
    LoadBytes(bytes);
    int32_t read = 0;
    EXPECT_TRUE(RegistryReadInt("A", "v", read));
    EXPECT_EQ(read, 9);
    EXPECT_TRUE(RegistryReadInt("B", "w", read));
    EXPECT_EQ(read, 9);
    EXPECT_TRUE(RegistryReadInt("B\\sub", "v", read));
    EXPECT_EQ(read, 9);
    // Saving keeps the sharing as references, so the file reads back alike.
    ASSERT_TRUE(SaveRegistryFile());
    EXPECT_EQ(ReadDiskFile(mPath), bytes);
    Reload();
    EXPECT_TRUE(RegistryReadInt("B\\sub", "v", read));
    EXPECT_EQ(read, 9);
}

TEST_F(Registry, NestingIsLimited)
{
    const auto nested = [](int depth) {
        std::string bytes = Int32Bytes(1);
        for (int i = 0; i < depth; ++i)
            bytes += "\x01" + Int32Bytes(1) + Text("k") + Int32Bytes(-1);
        return bytes + std::string(1, '\0');
    };
    LoadBytes(nested(FRegKey::kMaxDepth));
    EXPECT_FALSE(IsEmpty());
    LoadBytes(nested(FRegKey::kMaxDepth + 1));
    EXPECT_TRUE(IsEmpty());
    LoadBytes(nested(100000)); // deep enough to overflow the stack without the limit
    EXPECT_TRUE(IsEmpty());
}

// Shared keys stacked on each other: key i holds key i - 1. The tree they
// make may be as deep as one read whole, and no deeper.
TEST_F(Registry, SharedKeysCannotStackPastTheNestingLimit)
{
    const auto chain = [](int top) {
        std::string bytes = Int32Bytes(1) + "\x01" + Int32Bytes(top + 1);
        bytes += Text("k0") + Int32Bytes(-1) + std::string(1, '\0');
        for (int i = 1; i <= top; ++i)
            bytes += Text("k" + std::to_string(i)) + Int32Bytes(-1) + "\x01" + Int32Bytes(1) + Text("s") +
                     Int32Bytes(i - 1);
        return bytes;
    };
    // At depth 1 under the root, key i reaches i levels further down.
    const int fits = FRegKey::kMaxDepth - 1;
    LoadBytes(chain(fits));
    EXPECT_FALSE(IsEmpty());
    std::string path = "k" + std::to_string(fits);
    for (int i = 0; i < fits; ++i)
        path += "\\s";
    ASSERT_TRUE(RegistryWriteInt(path, "v", 1)) << "the deepest shared key is reachable";
    Reload();
    int32_t value = 0;
    EXPECT_TRUE(RegistryReadInt("k0", "v", value)) << "it is key 0, shared all the way down";
    LoadBytes(chain(fits + 1));
    EXPECT_TRUE(IsEmpty());
}

TEST_F(Registry, NullEntriesAreDropped)
{
    LoadBytes(Int32Bytes(1) + "\x01" + Int32Bytes(1) + Text("gone") + Int32Bytes(-2));
    EXPECT_TRUE(IsEmpty());
    EXPECT_FALSE(RegistryDeleteKey("gone"));
}

TEST_F(Registry, SavingReplacesTheFileWhole)
{
    ASSERT_TRUE(RegistryWriteInt("K", "v", 1));
    ASSERT_TRUE(SaveRegistryFile());
    const std::string first = ReadDiskFile(mPath);
    ASSERT_TRUE(RegistryWriteString("K", "more", std::string(5000, 'm')));
    ASSERT_TRUE(SaveRegistryFile());
    EXPECT_GT(ReadDiskFile(mPath).size(), first.size() + 5000);
    std::vector<std::string> names;
    ListFolder(mFolder.Path(), names, true);
    EXPECT_EQ(names, std::vector<std::string>{"registry.bin"}); // no temporary left behind
}

// A damaged file is copied aside before the next save replaces it, so the
// settings it held can still be looked at; the copy survives later saves.
TEST_F(Registry, DamagedFileIsCopiedAsideBeforeASaveReplacesIt)
{
    ASSERT_TRUE(RegistryWriteInt("Old", "v", 1));
    ASSERT_TRUE(SaveRegistryFile());
    const std::string whole = ReadDiskFile(mPath);
    const std::string damaged = whole.substr(0, whole.size() - 1);
    LoadBytes(damaged);
    EXPECT_TRUE(IsEmpty());
    EXPECT_EQ(ReadDiskFile(mPath + ".damaged"), damaged);
    ASSERT_TRUE(RegistryWriteInt("K", "v", 3));
    ASSERT_TRUE(SaveRegistryFile());
    Reload();
    int32_t value = 0;
    EXPECT_TRUE(RegistryReadInt("K", "v", value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(ReadDiskFile(mPath + ".damaged"), damaged);
}

// Every kind of damage, an empty file and a version this program does not
// know give the defaults, after the file was copied aside under the first
// free number and the player told; the saves then go on.
TEST_F(Registry, DamagedFilesAreCopiedAsideUnderAFreeNameAndSavesGoOn)
{
    ASSERT_TRUE(RegistryWriteInt("Old", "v", 1));
    ASSERT_TRUE(SaveRegistryFile());
    const std::string whole = ReadDiskFile(mPath);
    std::string random;
    for (uint32_t state = 3; random.size() < 64;)
        random.push_back(char((state = state * 1103515245u + 12345u) >> 16));
    const std::pair<const char*, std::string> cases[] = {
        {"random bytes", random},
        {"empty", ""},
        {"cut to 2 bytes", whole.substr(0, 2)},
        {"cut to 5 bytes", whole.substr(0, 5)},
        {"cut one short", whole.substr(0, whole.size() - 1)},
        {"older version 0", Int32Bytes(0) + whole.substr(4)},
        {"newer version 2", Int32Bytes(2) + whole.substr(4)},
    };
    mFolder.Write("registry.bin.damaged", "an earlier copy");
    int number = 2;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        GetSaveNotices().Clear();
        LoadBytes(bytes);
        EXPECT_TRUE(IsEmpty());
        const std::string copy = mPath + ".damaged" + std::to_string(number++);
        EXPECT_EQ(ReadDiskFile(copy), bytes);
        SaveNotice notice;
        ASSERT_TRUE(GetSaveNotices().TakeNext(notice));
        EXPECT_EQ(notice.mKind, SaveNotice::Kind::Damaged);
        EXPECT_EQ(notice.mFile, mPath);
        EXPECT_EQ(notice.mDetail, copy);
        ASSERT_TRUE(RegistryWriteInt("K", "v", 3));
        Reload();
        int32_t value = 0;
        EXPECT_TRUE(RegistryReadInt("K", "v", value));
    }
    EXPECT_EQ(ReadDiskFile(mPath + ".damaged"), "an earlier copy") << "a copy is never replaced";
}

// When no copy can be made (here folders hold every free name), the damaged
// file is never replaced in this run, and the player is told it is kept.
TEST_F(Registry, DamagedFileThatCannotBeCopiedIsNotReplaced)
{
    ASSERT_TRUE(CreateFolders(mPath + ".damaged"));
    for (int number = 2; number <= 99; ++number)
        ASSERT_TRUE(CreateFolders(mPath + ".damaged" + std::to_string(number)));
    GetSaveNotices().Clear();
    const std::string damaged = Int32Bytes(1); // the root key's record is missing
    LoadBytes(damaged);
    ASSERT_TRUE(RegistryWriteInt("K", "v", 3));
    EXPECT_FALSE(SaveRegistryFile());
    EXPECT_EQ(ReadDiskFile(mPath), damaged);
    SaveNotice notice;
    ASSERT_TRUE(GetSaveNotices().TakeNext(notice));
    EXPECT_EQ(notice.mKind, SaveNotice::Kind::Kept);
    // A later load of a sound file saves again.
    LoadBytes(Int32Bytes(1) + std::string(1, '\0'));
    EXPECT_TRUE(SaveRegistryFile());
}

// A save that cannot be written (the file's folder is a regular file, which
// fails for every user) is told once with the system's reason.
TEST_F(Registry, FailedSaveIsToldOnceWithTheReason)
{
    UnloadRegistry();
    mFolder.Write("plain", "a file, not a folder");
    LoadRegistryFile(mFolder / "plain/registry.bin");
    GetSaveNotices().Clear();
    EXPECT_FALSE(SaveRegistryFile());
    EXPECT_FALSE(SaveRegistryFile());
    EXPECT_TRUE(GetSaveNotices().IsSaveFailing());
    SaveNotice notice;
    ASSERT_TRUE(GetSaveNotices().TakeNext(notice));
    EXPECT_EQ(notice.mKind, SaveNotice::Kind::WriteFailed);
    EXPECT_EQ(notice.mDetail, "Not a directory");
    EXPECT_FALSE(GetSaveNotices().TakeNext(notice)) << "told once";
}

// A registry.bin that is there but cannot be read (here a folder holds its
// name) is never saved over.
TEST_F(Registry, FileThatCannotBeReadIsNotReplaced)
{
    UnloadRegistry();
    ASSERT_TRUE(CreateFolders(mPath));
    LoadRegistryFile(mPath);
    ASSERT_TRUE(RegistryWriteInt("K", "v", 3));
    EXPECT_FALSE(SaveRegistryFile());
    EXPECT_TRUE(std::filesystem::is_directory(mPath));
}
