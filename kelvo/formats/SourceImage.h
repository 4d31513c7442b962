#pragma once
// The source image: loading an S-record file into it, the checksum byte
// placed into it and the checksum the "CheckSum" button shows.
#include <cstdint>
#include <string>

#include "kelvo/formats/KelvoData.h"
#include "platform/base/Dialogs.h"

namespace kelvo {

// Stores the data of every S1 record at its address and flags the page of
// each byte stored; later records overwrite earlier bytes. Bytes past 0xFFFF
// are dropped. Result 0 loaded, 1 file not opened ("Can not open file <path>\n").
int LoadSRecordFile(const std::string& path, Image& image, PageFlags& pageFlags, platform::Dialogs& dialogs);

// "Select File.." once a path is chosen: keeps the path, starts from a fresh
// image, loads it ("Error in reading source file!" and false when the file
// cannot be opened; the image then stays cleared and sourceLoaded keeps its
// value), sets sourceLoaded and places the checksum byte.
bool SelectSourceFile(KelvoData& data, const std::string& path, platform::Dialogs& dialogs);

// image[checksumLocation] = low byte of the sum of image[checksumStart] up to
// image[checksumEnd - 1]; nothing when checksumLocation is 0. The page flag of
// the location is left alone.
void PlaceChecksumByte(Image& image, const Personality& personality);

// 16-bit two's complement of the 16-bit sum of image[start] through
// image[end], both included; 0 for an empty range.
std::uint16_t SourceCheckSum(const Image& image, std::uint32_t start, std::uint32_t end);

// The "CheckSum" button: "Please select source file first!" before a load,
// else "CheckSum is: %04x" over the personality's checksum range.
void ShowCheckSum(const KelvoData& data, platform::Dialogs& dialogs);

}  // namespace kelvo
