// Demo recording: dispatched input and the results of the application's file,
// registry and clipboard operations become a bit-packed command stream, each
// command stamped with the update at which it happened; the file is written
// when the application object is destroyed.

#include <algorithm>
#include <cstdlib>

#include "KovaAppFramework/app/DemoPlayback.h"
#include "KovaAppFramework/app/DemoStream.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/SaveFolderLock.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "OruLib/FileUtil.h"
#include "OruLib/MersenneTwister.h"
#include "OruLib/TextUtil.h"

namespace Kova {

namespace {
/// Mouse moves of this many pixels or more on an axis are stored as positions.
constexpr int kShortMoveLimit = 32;
/// Largest coordinate the 12-bit position holds.
constexpr int kMaxDemoCoordinate = 4095;

/// The (down, button) pair of a mouse-button message; false for other types.
bool MouseButtonOf(int type, int& down, int& button)
{
    // The button field is 3 bits and ExecuteDemoCommand reads it back signed, so a value in the
    // last column must lie between -4 and 3.
    static const int kButtons[][3] = {
        {AppMsg_LeftDown, 1, 1},        {AppMsg_RightDown, 1, -1},        {AppMsg_MiddleDown, 1, 3},
        {AppMsg_LeftDoubleClick, 1, 2}, {AppMsg_RightDoubleClick, 1, -2}, {AppMsg_LeftUp, 0, 1},
        {AppMsg_RightUp, 0, -1},        {AppMsg_MiddleUp, 0, 3},
    };
    for (const auto& entry : kButtons) {
        if (entry[0] == type) {
            down = entry[1];
            button = entry[2];
            return true;
        }
    }
    // Plain moves end here too, so RecordAppMessage stores just a position for them.
    return false;
}

/// A path the demo options treat as absolute.
bool IsAbsoluteDemoPath(const std::string& path)
{
    // Each size test guards the index beside it, so short and empty paths are simply relative.
    // HandleCommandLineParam applies the same three tests to -demofile.
    return (path.size() > 1 && path[1] == ':') || (path.size() > 2 && path[2] == '\\') ||
           (!path.empty() && path[0] == '/');
}
} // namespace

// Writes the updates passed since the previous command, so commands at updates 100, 100 and 107
// store 0 for the second and 7 for the third. While recording, mDemoNextUpdate holds the update of
// the last command written; ReadDemoFrameDelta adds the same differences up again. Every command
// must start with this, or the later ones would replay at the wrong update.
void KovaAppBase::WriteDemoFrameDelta()
{
    WriteDemoDelta(mDemoBuffer, mUpdateCount - mDemoNextUpdate);
    mDemoNextUpdate = mUpdateCount;
    ++mDemoCommandCount;
}

void KovaAppBase::BeginDemoCommand(int command)
{
    WriteDemoFrameDelta();
    // False selects the long form; the short form is used for small mouse moves and buttons, which
    // write their own header.
    WriteDemoForm(mDemoBuffer, false, command);
}

void KovaAppBase::RecordDemoBit(int command, bool value)
{
    if (!mRecordingDemo)
        return;
    BeginDemoCommand(command);
    mDemoBuffer.WriteBits(value ? 1 : 0, 1);
}

// Unlike RecordDemoBit, this does not test mRecordingDemo, so the caller has to. Field widths and
// order must match ExecuteDemoCommand and ExecuteDemoLongCommand, since the stream carries no
// field markers.
void KovaAppBase::RecordAppMessage(int type, int param, int x, int y)
{
    if (type == AppMsg_Activate) {
        BeginDemoCommand(DemoCmd_Minimize);
        // The sense is inverted: param 0 stores 1, which playback hands to SetMinimized as true.
        mDemoBuffer.WriteUInt8(param == 0 ? 1 : 0);
    } else if (type >= AppMsg_LeftDown && type <= AppMsg_MouseMove) {
        // The position goes first because a button command carries no coordinates: playback
        // presses at the last position it replayed.
        RecordMousePosition(x, y);
        int down = 0;
        int button = 0;
        if (MouseButtonOf(type, down, button)) {
            WriteDemoFrameDelta();
            WriteDemoForm(mDemoBuffer, true, DemoShort_MouseButton);
            mDemoBuffer.WriteBits(uint32_t(down), 1);
            // Negative buttons keep their low three bits: -2 is stored as 110 and sign-extended on
            // reading.
            mDemoBuffer.WriteBits(uint32_t(button), 3);
        }
    } else if (type == AppMsg_KeyDown || type == AppMsg_AltKeyDown || type == AppMsg_KeyUp || type == AppMsg_AltKeyUp) {
        bool isDown = type == AppMsg_KeyDown || type == AppMsg_AltKeyDown;
        BeginDemoCommand(isDown ? DemoCmd_KeyDown : DemoCmd_KeyUp);
        mDemoBuffer.WriteBits(uint32_t(param), 8);
    } else if (type == AppMsg_Char) {
        BeginDemoCommand(DemoCmd_Char);
        // This bit tells playback that a 16-bit character follows; a 0 would make it read 8 bits.
        mDemoBuffer.WriteBits(1, 1);
        mDemoBuffer.WriteBits(uint32_t(param), 16);
    } else if (type == AppMsg_Close) {
        BeginDemoCommand(DemoCmd_Close);
    } else if (type == AppMsg_MouseWheel) {
        BeginDemoCommand(DemoCmd_Wheel);
        // The division drops any remainder: 240 gives 2 and -120 gives -1, stored as 255 and read
        // back signed.
        mDemoBuffer.WriteBits(uint32_t(param / 120), 8);
    } else if (type == AppMsg_Focus) {
        BeginDemoCommand(DemoCmd_Focus);
        mDemoBuffer.WriteBits(param != 0 ? 1 : 0, 1);
    }
}

void KovaAppBase::RecordMousePosition(int x, int y)
{
    int dx = x - mDemoMouseX;
    int dy = y - mDemoMouseY;
    // A signed 6-bit field holds -32 to 31, so both differences must stay within 31 for the short
    // form. From (100, 100), a move to (110, 95) stores 10 and -5, while a move to (140, 100)
    // stores the whole position.
    if (std::abs(dx) >= kShortMoveLimit || std::abs(dy) >= kShortMoveLimit) {
        // The position field is 12 bits unsigned: a pointer outside that range is
        // stored at the nearest edge, and the edge becomes the last position so
        // that playback stays in step with what is recorded.
        x = std::clamp(x, 0, kMaxDemoCoordinate);
        y = std::clamp(y, 0, kMaxDemoCoordinate);
        BeginDemoCommand(DemoCmd_MousePosition);
        mDemoBuffer.WriteBits(uint32_t(x), 12);
        mDemoBuffer.WriteBits(uint32_t(y), 12);
    } else if (dx != 0 || dy != 0) {
        WriteDemoFrameDelta();
        WriteDemoForm(mDemoBuffer, true, DemoShort_MouseMove);
        mDemoBuffer.WriteBits(uint32_t(dx), 6);
        mDemoBuffer.WriteBits(uint32_t(dy), 6);
    }
    mDemoMouseX = x;
    mDemoMouseY = y;
}

void KovaAppBase::RecordMouseInside(bool inside)
{
    if (mRecordingDemo)
        BeginDemoCommand(inside ? DemoCmd_MouseEnter : DemoCmd_MouseLeave);
}

void KovaAppBase::RecordLoadingComplete()
{
    if (mRecordingDemo)
        BeginDemoCommand(DemoCmd_LoadingComplete);
}

void KovaAppBase::RecordDisplayMode(int refreshRate)
{
    // The rate is kept even when nothing is recorded; in playback, the DisplayMode command sets it
    // again from the stream.
    mRefreshRate = refreshRate;
    if (!mRecordingDemo)
        return;
    BeginDemoCommand(DemoCmd_DisplayMode);
    mDemoBuffer.WriteUInt8(mIsWindowed ? 1 : 0);
    mDemoBuffer.WriteUInt8(uint32_t(refreshRate));
}

void KovaAppBase::AddDemoMarker(const std::string& name)
{
    // Markers are kept beside the stream, not in it, and WriteDemoFile adds them to the file. In
    // playback, reaching any marker ends the fast-forward that the M key started, whatever its
    // name.
    if (mRecordingDemo)
        mDemoMarkers.emplace_back(name, mUpdateCount);
    else if (mPlayingDemo)
        mFastForwardToMarker = false;
}

void KovaAppBase::MakeRecordDemoName()
{
    mDemoFileName = mDemoPrefix + FormatText("%d.dmo", GetHighestDemoNumber() + 1).ToNarrow();
    if (!IsAbsoluteDemoPath(mDemoFileName))
        mDemoFileName = GetUserDataFolder() + mDemoFileName;
}

void KovaAppBase::PlaceDemoFileInUserData()
{
    const std::string folder = GetUserDataFolder();
    // The prefix test keeps the folder from being added twice to a name MakePlayDemoName has
    // already built from it.
    if (!mDemoFileName.empty() && !IsAbsoluteDemoPath(mDemoFileName) && !mDemoFileName.starts_with(folder))
        mDemoFileName = folder + mDemoFileName;
    // Nothing of the game's is opened under the lock file's name: a recording
    // would replace the lock at exit.
    if (!SaveFolderLock::IsLockFile(folder, mDemoFileName))
        return;
    // With mRecordingDemo cleared, WriteDemoFile returns early, so the exit below cannot write
    // over the lock.
    mRecordingDemo = mPlayingDemo = false;
    Popup(DualString("The demo file " + mDemoFileName +
                     " is the lock of the save folder, so no demo is recorded in it or played from it. Name another "
                     "file with -demofile."),
          false);
    ExitNow(1);
}

void KovaAppBase::MakePlayDemoName(int index)
{
    // Counts back from the highest number: if that is 12, -playnum=3 arrives as index 2 and plays
    // demo 10.
    int number = GetHighestDemoNumber() - std::max(index, 0);
    mDemoFileName = GetUserDataFolder() + mDemoPrefix + FormatText("%d.dmo", number).ToNarrow();
}

bool KovaAppBase::WriteDemoFile()
{
    if (!mRecordingDemo)
        return false;
    DemoFileContents contents;
    contents.mSeed = uint32_t(mRandomSeed);
    contents.mVersionText = mProductVersion;
    contents.mMarkers = mDemoMarkers;
    // Playback refuses commands stamped later than this length, so it is taken once recording is
    // over.
    contents.mLength = mUpdateCount;
    const uint8_t* start = mDemoBuffer.GetDataStart();
    if (start)
        contents.mStream.assign(start, start + mDemoBuffer.ByteSize());
    std::vector<uint8_t> file = BuildDemoFile(contents);
    return NoteSaveWrite(mDemoFileName,
                         [&] { return Kova::WriteFileBytes(mDemoFileName, file.data(), int64_t(file.size())); });
}

// --- Values passed through the stream ---

void KovaAppBase::DemoSyncBuffer(Buffer& buffer)
{
    if (mRecordingDemo) {
        BeginDemoCommand(DemoCmd_Value);
        mDemoBuffer.WriteInt32(buffer.ByteSize());
        mDemoBuffer.WriteRaw(buffer.GetDataStart(), buffer.ByteSize());
        return;
    }
    if (!DemoAnswersIO())
        return;
    // Emptied before the stream is read, so after a failure the caller does not see the live
    // value.
    buffer.Reset();
    std::vector<uint8_t> bytes;
    // TakeDemoCommand has already reported the failure.
    if (!TakeDemoCommand(DemoCmd_Value))
        return;
    if (!ReadDemoBlock(mDemoBuffer, bytes)) {
        FailDemoPlayback(*this, DemoEndsText(*this));
        return;
    }
    buffer.AssignVector(bytes);
}

void KovaAppBase::DemoSyncString(std::string& text)
{
    Buffer packed;
    packed.WriteText(text);
    DemoSyncBuffer(packed);
    if (DemoAnswersIO())
        text = packed.ReadText();
}

void KovaAppBase::DemoSyncText(DualString& text)
{
    Buffer packed;
    // The flag goes first because the reader needs it to choose between the two text encodings.
    packed.WriteBool(text.IsWide());
    if (text.IsWide())
        packed.WriteUtf8Text(text);
    else
        packed.WriteText(text.ToNarrow());
    DemoSyncBuffer(packed);
    if (!DemoAnswersIO())
        return;
    packed.RewindRead();
    text = packed.ReadBool() ? packed.ReadUtf8Text() : DualString(packed.ReadText());
}

void KovaAppBase::DemoSyncInt(int& value)
{
    Buffer packed;
    packed.WriteInt32(value);
    DemoSyncBuffer(packed);
    if (DemoAnswersIO())
        value = packed.ReadInt32();
}

void KovaAppBase::DemoSyncBool(bool& value)
{
    Buffer packed;
    packed.WriteBool(value);
    DemoSyncBuffer(packed);
    if (DemoAnswersIO())
        value = packed.ReadBool();
}

void KovaAppBase::DemoNoteText(const std::string& text)
{
    // Playback reads the recorded text only to move past it; it is not compared with the text
    // passed in.
    if (mRecordingDemo) {
        BeginDemoCommand(DemoCmd_NoteText);
        mDemoBuffer.WriteText(text);
    } else if (DemoAnswersIO() && TakeDemoCommand(DemoCmd_NoteText)) {
        std::string dropped;
        if (!ReadDemoText(mDemoBuffer, dropped))
            FailDemoPlayback(*this, DemoEndsText(*this));
    }
}

void KovaAppBase::DemoNoteInt(int value)
{
    if (mRecordingDemo) {
        BeginDemoCommand(DemoCmd_NoteInt);
        mDemoBuffer.WriteInt32(value);
    } else if (DemoAnswersIO() && TakeDemoCommand(DemoCmd_NoteInt)) {
        // The room is checked first, so the read cannot run past the end of a stream that was cut
        // short.
        if (DemoBitsLeft(mDemoBuffer) < 32)
            FailDemoPlayback(*this, DemoEndsText(*this));
        else
            mDemoBuffer.ReadInt32();
    }
}

} // namespace Kova
