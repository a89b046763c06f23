#pragma once
// The service error numbers the disk services leave behind, from DOS error
// codes and critical-error codes.
namespace ks {

// DOS error code (0-32; higher give 127) to service error number.
int ServiceErrorFromDosCode(int code);
// Critical-error code (0-12; higher give 127) to service error number.
int ServiceErrorFromCritical(int code);

// DOS error codes the services produce themselves.
namespace dos_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kBadName = 19;
inline constexpr int kExists = 20;
inline constexpr int kDiskFull = 21;
inline constexpr int kDirectoryFull = 22;
inline constexpr int kShortRead = 23;
inline constexpr int kEmptyDrive = 26;
inline constexpr int kZeroTransfer = 27;
inline constexpr int kReadOnlyInTheWay = 32;
}  // namespace dos_code

// Service error numbers (what LastDosError gives) that callers set or test for.
namespace service_error {
inline constexpr int kNotEnoughMemory = 7;
inline constexpr int kNotEnoughStringSpace = 14;
inline constexpr int kFileNotFound = 53;
inline constexpr int kIoError = 57;
inline constexpr int kInputPastEnd = 62;  // also an empty file where text was wanted
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;  // also a write-protected disk
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathNotFound = 76;
inline constexpr int kInvalidDrive = 77;
}  // namespace service_error

}  // namespace ks
