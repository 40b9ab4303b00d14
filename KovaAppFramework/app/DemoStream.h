#pragma once
// The demo file and its bit-packed command stream, apart from the
// application: writing and reading command headers, reads whose counts are
// bounded by the bits that are left, and the file's header and marker block.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "OruLib/Buffer.h"

namespace Kova {

/// Numbers of the long-form commands of the stream.
enum DemoCommand : int {
    DemoCmd_MousePosition = 0,
    DemoCmd_Focus = 1,
    DemoCmd_Minimize = 2,
    DemoCmd_KeyDown = 3,
    DemoCmd_KeyUp = 4,
    DemoCmd_Char = 5,
    DemoCmd_Close = 6,
    DemoCmd_MouseEnter = 7,
    DemoCmd_MouseLeave = 8,
    DemoCmd_LoadingComplete = 9,
    DemoCmd_RegistryEnum = 10,
    DemoCmd_RegistryRead = 11,
    DemoCmd_RegistryWrite = 12,
    DemoCmd_RegistryErase = 13,
    DemoCmd_FileExists = 14,
    DemoCmd_FileRead = 15,
    DemoCmd_FileWrite = 16,
    DemoCmd_Value = 18,
    DemoCmd_NoteText = 19,
    DemoCmd_NoteInt = 20,
    DemoCmd_Wheel = 21,
    DemoCmd_DisplayMode = 23,
    DemoCmd_Filler = 31
};

/// Numbers of the short-form commands.
enum DemoShortCommand : int { DemoShort_MouseMove = 0, DemoShort_MouseButton = 1 };

inline constexpr uint32_t kDemoMagic = 0x42BEEF78;
inline constexpr uint32_t kDemoVersion = 2;
/// Largest update delta one header holds; longer gaps take filler commands.
inline constexpr int kDemoMaxDelta = 15;
/// Longest version text a demo header is compared with.
inline constexpr int kDemoMaxVersionText = 255;

/// One command header of the stream.
struct DemoCommandHeader {
    int mDelta = 0;
    bool mShortForm = false;
    int mCommand = 0;
};

/// Writes an update delta, bridging gaps above 15 with filler commands.
void WriteDemoDelta(Buffer& stream, int delta);
/// Writes the form bit and the command number that follow a delta.
void WriteDemoForm(Buffer& stream, bool shortForm, int command);
/// Reads one header (delta, form, number) at the read position.
DemoCommandHeader ReadDemoCommandHeader(Buffer& stream);
/// Bits between the read position and the end of the data.
int64_t DemoBitsLeft(const Buffer& stream);
/// True when the stream still holds the shortest possible command header.
bool DemoHeaderFits(const Buffer& stream);
/// True when the stream still holds the shortest payload of the command whose header was read.
bool DemoPayloadFits(const Buffer& stream, bool shortForm, int command);

/// Reads count raw bytes; false (nothing read) when fewer are left or count is negative.
[[nodiscard]] bool ReadDemoBytes(Buffer& stream, int64_t count, std::vector<uint8_t>& bytes);
/// Reads a text: uint16 length, then the bytes.
[[nodiscard]] bool ReadDemoText(Buffer& stream, std::string& text);
/// Reads an int32 byte count, then the bytes.
[[nodiscard]] bool ReadDemoBlock(Buffer& stream, std::vector<uint8_t>& bytes);
/// Reads a registry-enumeration result: 1 bit ok, then (when ok) int32 count and the names.
[[nodiscard]] bool ReadDemoNames(Buffer& stream, bool& ok, std::vector<std::string>& names);
/// Reads a result with data: 1 bit ok, then (when ok and withType) int32 type, then int32 size and the bytes.
[[nodiscard]] bool ReadDemoData(Buffer& stream, bool withType, bool& ok, int& type, std::vector<uint8_t>& bytes);
/// Skips one command's payload; false when the stream ends inside it.
[[nodiscard]] bool SkipDemoPayload(Buffer& stream, bool shortForm, int command);

/// The parts of a demo file.
struct DemoFileContents {
    uint32_t mVersion = kDemoVersion;
    uint32_t mSeed = 0;
    std::string mVersionText;
    std::vector<std::pair<std::string, int>> mMarkers;
    int32_t mLength = 0;
    std::vector<uint8_t> mStream;
};

/// Decodes a demo file. False with the message for the user in error when the
/// magic, version, version text, marker block or stream is not right.
[[nodiscard]] bool ParseDemoFile(const uint8_t* data, size_t size, const std::string& productVersion,
                                 DemoFileContents& out, std::string& error);
/// Encodes a demo file (always the current version).
std::vector<uint8_t> BuildDemoFile(const DemoFileContents& contents);

} // namespace Kova
