// DOS file and directory services over the Linux file system. Drive Z: is the root "/";
// names are resolved part by part, exactly first, else without regard to case. Results
// come back through the arguments: error numbers as DOS numbers them (0 success, -1 a
// short or empty read or write). Nothing ever asks the user anything.
#pragma once

#include <string>

namespace keldar {

void FileExists(const std::string& name, int& result);
int FileExists(const std::string& name);
void FileOpen(const std::string& name, const int& access, const int& sharing, int& handle,
              int& error);
void FileCreate(const std::string& name, const int& attribute, int& handle, int& error);
void FileClose(const int& handle);
void FileRead(const int& handle, std::string& buffer, int& count, int& error);
void FileWrite(const int& handle, const std::string& data, int& count, int& error);
void FileSeek(const int& handle, const long& position);
void FileSeekEnd(const int& handle);
void FileSeekRelative(const int& handle, const long& offset);
void FileSeekRecord(const int& handle, const int& record_length, const int& record_number);
void FilePos(const int& handle, long& position);
long FilePos(const int& handle);
void FileSize(const int& handle, long& size);
long FileSize(const int& handle);
void FileTruncate(const int& handle, const long& length, int& error);

void FindFirst(const std::string& pattern, const int& attributes, int& error);
void FindNext(int& error);
void FoundName(std::string& buffer, int& length);
void FoundAttr(int& attribute);
void FoundSize(long& size);
void FoundSizeWords(int& low, int& high);
void FoundTime(int& hours, int& minutes, int& seconds);
void FoundDate(int& month, int& day, int& year);

void CurrentDrive(std::string& drive);
void CurrentDir(std::string& buffer, int& length);

// A directory buffer as long as the longest host path: a cut path names another file.
inline constexpr int kDirBufferLength = 4096;

// The host path of a DOS name, resolved as every service resolves names; error 0 or the
// DOS error number.
void ResolveDosName(const std::string& name, std::string& host_path, int& error);

}  // namespace keldar
