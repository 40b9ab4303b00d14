// Every reader of bytes from outside the program (demo files, the four save
// files, the pak, the XML data, pictures, fonts and sounds) meets its file cut
// at every tenth of its length, a FIFO in its place, and a file that changes
// size while it is read. None may hang or crash: each read runs in a child
// process that fails the test when it outlives its time limit. The save
// files are also told and left alone when a FIFO or a link that leads
// nowhere stands in their place, and read and saved through a link to a file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "KovaAppFramework/app/DemoStream.h"
#include "KovaAppFramework/audio/OggDecoder.h"
#include "KovaAppFramework/audio/WavReader.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/imagelib/BmpImage.h"
#include "KovaAppFramework/graphics/imagelib/GifImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/imagelib/JpegImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/graphics/imagelib/TgaImage.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/Registry.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"
#include "OruLib/xml/XMLParser.h"
#include "game/app/TozzleProfile.h"
#include "game/progress/HighScoreMgr.h"
#include "tests/kova/profiles/ProfileTestSupport.h"

namespace Kova::Test {
namespace {

using namespace std::chrono_literals;

// Far above what any of these small files takes, also under the sanitizers
// on a loaded machine; a reader that loops never gets there.
constexpr auto kTimeLimit = 60s;

// Runs body in a child process; a message when it crashed, failed or did not
// end within the time limit (it is then killed), else empty.
std::string RunLimited(const std::function<bool()>& body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body() ? 0 : 1);
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return "hangs";
        }
        std::this_thread::sleep_for(5ms);
    }
    if (WIFSIGNALED(status))
        return "ends with signal " + std::to_string(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? std::string() : "fails (status " + std::to_string(WEXITSTATUS(status)) + ")";
}

std::string Fixture(const std::string& relative)
{
    return ReadDiskFile(std::string(KOVA_TEST_DIR) + "/" + relative);
}

// The players' files and the settings a game writes, over a scratch folder.
struct SaveFolder {
    SaveFolder() : mOldUserData(GetUserDataFolder())
    {
        SetUserDataFolder(mFolder.Path());
        gProfileFolder = "users/";
        CreateFolders(mFolder / "users");
        GetSaveNotices().Clear();
    }
    ~SaveFolder() { SetUserDataFolder(mOldUserData); }
    ProfileMgr* NewMgr()
    {
        mMgr = new ProfileMgr(&mHost, [] { return new TozzleProfile(); });
        return mMgr.Get();
    }

    TempFolder mFolder;
    std::string mOldUserData;
    FakeProfileHost mHost;
    RefHandle<ProfileMgr> mMgr;
};

// The bytes of each save file as the game writes them.
std::map<std::string, std::string> WrittenSaves()
{
    SaveFolder saves;
    ProfileMgr* mgr = saves.NewMgr();
    auto* ann = static_cast<TozzleProfile*>(mgr->AddProfile("Ann", true));
    ann->mTotalServed = 12;
    ann->mHintCounter = 4;
    EXPECT_TRUE(ann->Save());
    HighScoreMgr scores(&saves.mHost);
    (void)scores.LoadWithDefaults();
    EXPECT_TRUE(scores.SaveHighScores());
    UnloadRegistry();
    LoadRegistryFile(saves.mFolder / "registry.bin");
    EXPECT_TRUE(RegistryWriteString("Settings", "Name", "Ann"));
    EXPECT_TRUE(SaveRegistryFile());
    UnloadRegistry();
    std::map<std::string, std::string> files;
    for (const char* name : {"registry.bin", "users/users.dat", "users/user1.dat", "users/highscores.dat"})
        files[name] = ReadDiskFile(saves.mFolder / name);
    return files;
}

// A reader: the file's place relative to a scratch folder, its good bytes,
// and the read of whatever is in that place (false only for a fault of the
// reader's own, such as a result it must never give).
struct ReaderCase {
    std::string mName;
    std::string mPlace;
    std::string mBytes;
    std::function<bool(const std::string& folder)> mRead;
};

// Reads a picture through its format's reader.
std::function<bool(const std::string&)> Picture(const std::string& place, ImageReader read)
{
    return [place, read](const std::string& folder) {
        ImageRequest request(folder + place, false);
        (void)read(folder + place, request);
        return true;
    };
}

// The audio procedures over a file opened as the game opens music.
const AudioFileProcs kPFileProcs{
    [](void* user) { PFileClose(static_cast<PFILE*>(user)); },
    [](void* user) -> uint64_t { return uint64_t(std::max(static_cast<PFILE*>(user)->GetSize(), 0)); },
    [](void* buffer, uint32_t length, void* user) -> uint32_t {
        return uint32_t(std::max(static_cast<PFILE*>(user)->Read(buffer, 1, int(length)), 0));
    },
    [](uint64_t offset, void* user) { return static_cast<PFILE*>(user)->Seek(int(offset), SEEK_SET) == 0; }};

bool ReadWholeAnd(const std::string& path, const std::function<void(const Buffer&)>& use)
{
    Buffer buffer;
    if (ReadFileToBuffer(path, buffer))
        use(buffer);
    return true;
}

std::vector<ReaderCase> Readers()
{
    const std::map<std::string, std::string> saves = WrittenSaves();
    const auto save = [](const std::function<void(SaveFolder&)>& read) {
        return [read](const std::string& folder) {
            SaveFolder saves;
            SetUserDataFolder(folder);
            read(saves);
            return true;
        };
    };
    std::vector<ReaderCase> readers = {
        {"demo", "d.dmo", Fixture("game/app/fixtures/level_demo/session.dmo"),
         [](const std::string& folder) {
             return ReadWholeAnd(folder + "d.dmo", [](const Buffer& file) {
                 const uint8_t* data = file.GetDataStart();
                 const size_t size = size_t(file.ByteSize());
                 // An empty file has no bytes at all (no pointer to offset): its name is empty.
                 const std::string name = size < 14 ? std::string()
                                                    : std::string(reinterpret_cast<const char*>(data) + 14,
                                                                  std::min<size_t>(data[12] | size_t(data[13]) << 8,
                                                                                   size - 14));
                 DemoFileContents contents;
                 std::string error;
                 if (!ParseDemoFile(data, size, name, contents, error))
                     return;
                 Buffer stream;
                 stream.AssignVector(contents.mStream);
                 stream.RewindRead();
                 while (DemoHeaderFits(stream)) {
                     const DemoCommandHeader header = ReadDemoCommandHeader(stream);
                     if (!DemoPayloadFits(stream, header.mShortForm, header.mCommand) ||
                         !SkipDemoPayload(stream, header.mShortForm, header.mCommand))
                         break;
                 }
             });
         }},
        {"registry.bin", "registry.bin", saves.at("registry.bin"),
         [](const std::string& folder) {
             UnloadRegistry();
             LoadRegistryFile(folder + "registry.bin");
             UnloadRegistry();
             return true;
         }},
        {"users.dat", "users/users.dat", saves.at("users/users.dat"),
         save([](SaveFolder& saves) { (void)saves.NewMgr()->LoadUsers(""); })},
        {"user1.dat", "users/user1.dat", saves.at("users/user1.dat"), save([](SaveFolder& saves) {
             RefHandle<TozzleProfile> profile(new TozzleProfile());
             profile->mHost = &saves.mHost;
             profile->mId = 1;
             profile->Load();
         })},
        {"highscores.dat", "users/highscores.dat", saves.at("users/highscores.dat"),
         save([](SaveFolder& saves) { (void)HighScoreMgr(&saves.mHost).LoadWithDefaults(); })},
        {"pak", "data.pak", Fixture("fuzz/corpus/pak/zlib.pak"),
         [](const std::string& folder) {
             const std::string path = folder + "data.pak";
             KovaFileTable table;
             if (!LoadFileTable(table, path, 0))
                 return true;
             if (table.mHasPakData)
                 (void)FindPakDamage(table, path, 0);
             KovaFileTablePak pak(&table, table.mTableSize, path);
             for (const auto& [name, info] : table.mEntries) {
                 std::unique_ptr<PFILE> file(pak.Open(name, "rb", true));
                 std::vector<uint8_t> bytes(4096);
                 while (file && file->Read(bytes.data(), 1, int(bytes.size())) > 0) {
                 }
             }
             return true;
         }},
        {"xml", "doc.xml", Fixture("fuzz/corpus/xml/defsub.xml"),
         [](const std::string& folder) {
             XMLParser parser;
             if (parser.OpenXmlFile(folder + "doc.xml", true)) {
                 XMLNode node;
                 while (parser.NextElement(node)) {
                 }
             }
             return true;
         }},
        {"png", "p.png", Fixture("fuzz/corpus/png/rgba16_interlaced.png"), Picture("p.png", ReadPngImage)},
        {"gif", "p.gif", Fixture("fuzz/corpus/gif/interlaced_trailer.gif"), Picture("p.gif", ReadGifImage)},
        {"jpeg", "p.jpg", Fixture("fuzz/corpus/jpegtrailer/alpha_palette.jpg"), Picture("p.jpg", ReadJpegImage)},
        {"tga", "p.tga", Fixture("fuzz/corpus/tga/rgba.tga"), Picture("p.tga", ReadTgaImage)},
        {"bmp", "p.bmp", Fixture("fuzz/corpus/bmp/rgb24.bmp"), Picture("p.bmp", ReadBmpImage)},
        {"font", "f.txt", Fixture("fuzz/corpus/font/layers.txt"),
         [](const std::string& folder) {
             FontData font;
             (void)font.Load(nullptr, folder + "f.txt");
             return true;
         }},
        {"compiled font", "f.bin", Fixture("fuzz/corpus/font/compiled.bin"),
         [](const std::string& folder) {
             FontData font;
             (void)font.LoadCompiled(nullptr, folder + "f.bin", "");
             return true;
         }},
        {"wav", "s.wav", Fixture("fuzz/corpus/wav/stereo16.wav"),
         [](const std::string& folder) {
             return ReadWholeAnd(folder + "s.wav", [](const Buffer& file) {
                 PcmSound pcm;
                 std::string error;
                 (void)ReadWav(file.GetDataStart(), size_t(file.ByteSize()), pcm, error);
             });
         }},
        {"ogg", "s.ogg", Fixture("fuzz/corpus/ogg/stereo.ogg"),
         [](const std::string& folder) {
             ReadWholeAnd(folder + "s.ogg", [](const Buffer& file) {
                 PcmSound pcm;
                 std::string error;
                 (void)DecodeOgg(file.GetDataStart(), size_t(file.ByteSize()), pcm, error);
             });
             // And streamed, as music is played.
             PFILE* file = PFileOpen(folder + "s.ogg", "rb");
             OggDecoder decoder;
             std::string error;
             if (file && decoder.Open(kPFileProcs, file, error)) {
                 std::vector<int16_t> frames(size_t(1024 * decoder.Channels()));
                 while (decoder.Read(frames.data(), 1024) > 0) {
                 }
             }
             return true;
         }},
    };
    return readers;
}

// Writes bytes at folder + place, creating its folders.
void Put(const std::string& folder, const std::string& place, const std::string& bytes)
{
    CreateFolders(PathFolder(folder + place, false));
    ASSERT_TRUE(WriteFileBytes(folder + place, bytes.data(), int64_t(bytes.size())));
}

TEST(OutsideBytes, NoReaderHangsOrCrashesOnACutFileAFifoOrAFileThatChangesSize)
{
    for (const ReaderCase& reader : Readers()) {
        SCOPED_TRACE(reader.mName);
        ASSERT_GT(reader.mBytes.size(), 10u) << "a fixture to cut";
        TempFolder scratch;
        const std::string folder = scratch.Path() + "/";
        Put(folder, reader.mPlace, reader.mBytes);
        EXPECT_EQ(RunLimited([&] { return reader.mRead(folder); }), "") << "the whole file";
        for (int tenth = 0; tenth < 10; ++tenth) {
            Put(folder, reader.mPlace, reader.mBytes.substr(0, reader.mBytes.size() * size_t(tenth) / 10));
            EXPECT_EQ(RunLimited([&] { return reader.mRead(folder); }), "") << "cut to " << tenth << " tenths";
        }
        (void)RemoveFile(folder + reader.mPlace);
        ASSERT_EQ(mkfifo((folder + reader.mPlace).c_str(), 0600), 0);
        EXPECT_EQ(RunLimited([&] { return reader.mRead(folder); }), "") << "a FIFO in its place";
        (void)RemoveFile(folder + reader.mPlace);
        // The file is rewritten in place, alternately whole and cut in half,
        // while it is read over and over.
        Put(folder, reader.mPlace, reader.mBytes);
        EXPECT_EQ(RunLimited([&] {
                      std::atomic<bool> done = false;
                      std::thread changer([&] {
                          const std::string path = folder + reader.mPlace;
                          for (size_t round = 0; !done; ++round) {
                              const size_t size = round % 2 == 0 ? reader.mBytes.size() / 2 : reader.mBytes.size();
                              if (truncate(path.c_str(), off_t(size)) != 0)
                                  break;
                              if (FILE* file = fopen(path.c_str(), "r+b")) {
                                  fwrite(reader.mBytes.data(), 1, size, file);
                                  fclose(file);
                              }
                          }
                      });
                      bool ok = true;
                      for (int read = 0; read < 30 && ok; ++read)
                          ok = reader.mRead(folder);
                      done = true;
                      changer.join();
                      return ok;
                  }),
                  "")
            << "a file that changes size while read";
    }
}

// Each save file: its place, and its load and a save that writes it (true
// when it was written).
struct SaveFileCase {
    const char* place;
    std::function<bool(SaveFolder&)> loadAndSave;
};

std::vector<SaveFileCase> SaveFileCases()
{
    return {
        {"registry.bin",
         [](SaveFolder& saves) {
             UnloadRegistry();
             LoadRegistryFile(saves.mFolder / "registry.bin");
             const bool saved = SaveRegistryFile();
             UnloadRegistry();
             return saved;
         }},
        {"users/users.dat",
         [](SaveFolder& saves) {
             ProfileMgr* mgr = saves.NewMgr();
             if (!mgr->LoadUsers("Ann"))
                 return false;
             mgr->mUsersDirty = true;
             return mgr->SaveUsers();
         }},
        {"users/user1.dat",
         [](SaveFolder& saves) {
             ProfileMgr* mgr = saves.NewMgr();
             return mgr->LoadUsers("Ann") && mgr->mCurrentProfile->Save();
         }},
        {"users/highscores.dat",
         [](SaveFolder& saves) {
             HighScoreMgr scores(&saves.mHost);
             (void)scores.LoadWithDefaults();
             return scores.SaveHighScores();
         }},
    };
}

// Puts beside the player list or the player file the other one of the two:
// the list that names the player, the file of the player it names.
void PutItsPartner(const std::string& place, SaveFolder& saves)
{
    if (place == "users/user1.dat")
        saves.mFolder.Write("users/users.dat", WrittenSaves().at("users/users.dat"));
    if (place == "users/users.dat")
        saves.mFolder.Write("users/user1.dat", WrittenSaves().at("users/user1.dat"));
}

// The first notice waiting, as "kind file"; empty when none waits.
std::string FirstNotice()
{
    SaveNotice notice;
    return GetSaveNotices().TakeNext(notice) ? std::to_string(int(notice.mKind)) + " " + notice.mFile : "";
}

// A FIFO in place of a save file: the start goes on, the file is told as one
// that cannot be read, it is left alone, and the saves of it are withheld.
TEST(OutsideBytes, AFifoInPlaceOfASaveFileIsToldAndLeftAlone)
{
    for (const SaveFileCase& c : SaveFileCases()) {
        SCOPED_TRACE(c.place);
        SaveFolder saves;
        PutItsPartner(c.place, saves);
        SetUserDataFolder(saves.mFolder.Path());
        const std::string fifo = saves.mFolder / c.place;
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        EXPECT_EQ(RunLimited([&] {
                      const bool saved = c.loadAndSave(saves);
                      SaveNotice notice;
                      const bool told = GetSaveNotices().TakeNext(notice) && notice.mKind == SaveNotice::Kind::Unreadable &&
                                        notice.mFile == fifo;
                      return told && !saved;
                  }),
                  "")
            << "told as a file that cannot be read, and its save withheld";
        struct stat info;
        ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left alone";
    }
}

// A link in place of a save file (saves kept on another disk): one to a good
// file is read and saved through, staying a link; one that leads nowhere (a
// disk not mounted, a loop) is told as a file that cannot be read and left
// as it is, its saves withheld.
TEST(OutsideBytes, ALinkInPlaceOfASaveFileIsFollowedOrToldAndLeftAlone)
{
    const std::map<std::string, std::string> written = WrittenSaves();
    for (const SaveFileCase& c : SaveFileCases()) {
        for (const char* leadsTo : {"a good file", "nothing", "itself"}) {
            SCOPED_TRACE(std::string(c.place) + " as a link to " + leadsTo);
            SaveFolder saves;
            TempFolder otherDisk;
            PutItsPartner(c.place, saves);
            SetUserDataFolder(saves.mFolder.Path());
            const std::string link = saves.mFolder / c.place;
            const bool good = std::string(leadsTo) == "a good file";
            const std::string target = good                                 ? otherDisk.Write("save", written.at(c.place))
                                       : std::string(leadsTo) == "nothing" ? otherDisk / "save"
                                                                            : link;
            ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
            struct stat before {};
            (void)stat(target.c_str(), &before);
            EXPECT_EQ(RunLimited([&] {
                          const bool saved = c.loadAndSave(saves);
                          const std::string told = FirstNotice();
                          if (good) // read whole: the save writes back what was read
                              return saved && told.empty() && ReadDiskFile(target) == written.at(c.place);
                          return !saved && told == std::to_string(int(SaveNotice::Kind::Unreadable)) + " " + link;
                      }),
                      "")
                << (good ? "read and saved through the link" : "told as a file that cannot be read, its save withheld");
            struct stat info {};
            ASSERT_EQ(lstat(link.c_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << "still a link";
            char points[4096] = {};
            EXPECT_EQ(std::string(points, size_t(std::max<ssize_t>(readlink(link.c_str(), points, sizeof points), 0))),
                      target);
            struct stat after {};
            if (good) {
                ASSERT_EQ(stat(target.c_str(), &after), 0);
                EXPECT_NE(after.st_ino, before.st_ino) << "the file the link leads to was saved over";
            } else {
                EXPECT_NE(stat(target.c_str(), &after), 0) << "nothing made where it leads";
            }
        }
    }
}

} // namespace
} // namespace Kova::Test
