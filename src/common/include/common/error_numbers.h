#pragma once

#include <cstdint>

// The run-time error numbers that the program raises and tests. Handlers compare against
// these names, never against bare numbers.
namespace quorrel::ErrorNumber {
inline constexpr std::int32_t InvalidArgument = 5; // invalid procedure call or argument
inline constexpr std::int32_t Overflow = 6;        // a value does not fit its 8/16/32-bit field
inline constexpr std::int32_t SubscriptOutOfRange = 9;
inline constexpr std::int32_t DivisionByZero = 11;
inline constexpr std::int32_t TypeMismatch = 13;
inline constexpr std::int32_t LibraryLoadFailed = 48; // the bridge library could not be loaded
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t DeviceIoError = 57;
inline constexpr std::int32_t FileAlreadyExists = 58;
inline constexpr std::int32_t DiskFull = 61;              // no space left, quota or file-size limit
inline constexpr std::int32_t TooManyFiles = 67;          // no more open files
inline constexpr std::int32_t PermissionDenied = 70;      // no right to write there, read-only disk
inline constexpr std::int32_t PathFileAccess = 75;        // any other failure on a path or file
inline constexpr std::int32_t PathNotFound = 76;          // a folder of the path does not exist
inline constexpr std::int32_t ObjectNotSet = 91;          // no picture object
inline constexpr std::int32_t InvalidPropertyValue = 380; // e.g. a switch state outside 0..2
inline constexpr std::int32_t EntryPointNotFound = 453;   // an export is missing
inline constexpr std::int32_t InvalidPicture = 481;       // not a picture the loader can read
inline constexpr std::int32_t Cancelled = 32755;          // a dialog was cancelled
} // namespace quorrel::ErrorNumber
