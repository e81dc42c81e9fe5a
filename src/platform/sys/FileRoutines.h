#pragma once
// The run-time file routines. Folder routines work as under {$I-}: a call
// stores a result code that IOResult returns and clears (0 = success, else an
// error number of Errors.h). All names are Windows paths through the drive map.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The result of the last failed I/O routine, cleared by reading it.
int IOResult();
// Store a result (0 clears); what the routines below do on failure.
void SetInOutRes(int code);

// Make a folder current (also the host process's folder, which outside
// libraries use). "C:" alone goes to the drive's current folder.
void ChDir(std::string_view dir);
// Make one folder; its parent must exist. ERROR_ALREADY_EXISTS when taken.
void MkDir(std::string_view dir);
// Remove an empty folder. ERROR_DIR_NOT_EMPTY, ERROR_PATH_NOT_FOUND, ...
void RmDir(std::string_view dir);

// The current folder as a Windows path ("C:\Spiele"; a root keeps its "\").
std::string GetCurrentDir();
// Current folder of a drive: 0 = current drive, 1 = A:, 3 = C: ...
void GetDir(int drive, std::string& dir);
bool SetCurrentDir(std::string_view dir);

// True only for an existing regular file (false for folders, devices ...).
bool FileExists(std::string_view name);
bool DirectoryExists(std::string_view name);
// Delete a file (not a folder); false on failure (GetLastError says why).
bool DeleteFile(std::string_view name);
bool RenameFile(std::string_view oldName, std::string_view newName);
bool CreateDir(std::string_view dir);
bool RemoveDir(std::string_view dir);
bool ForceDirectories(std::string_view dir);
// Size of a file in bytes, -1 when it is not there.
int64_t FileSizeOf(std::string_view name);

// Free bytes for the caller on a drive: 0 = current drive, 1 = A:, 3 = C: ...
// -1 when the drive is not mapped or its space cannot be found.
int64_t DiskFree(int drive);
int64_t DiskSize(int drive);

// Whole file as bytes; false with an error number in *error when it cannot be read.
bool ReadFileBytes(std::string_view name, std::vector<uint8_t>& bytes, int* error = nullptr);
// Whole file as bytes, but only a regular file of at most maxBytes: devices,
// FIFOs and folders are refused without blocking, larger files too
// (ERROR_FILE_TOO_LARGE).
bool ReadRegularFile(std::string_view name, std::vector<uint8_t>& bytes, size_t maxBytes, int* error = nullptr);
// The first headBytes bytes (fewer when the file is shorter) of a regular
// file of at most maxBytes, refused as ReadRegularFile refuses files.
bool ReadRegularFileHead(std::string_view name, std::vector<uint8_t>& bytes, size_t headBytes, size_t maxBytes,
                         int* error = nullptr);
// Write a whole file (replacing it); false with an error number on failure.
bool WriteFileBytes(std::string_view name, const void* data, size_t size, int* error = nullptr);

}  // namespace plat
