// Where a file that an action starts or opens is: a program to start, a document to open with its desktop
// program, or nowhere.
#pragma once

#include <string>

namespace almanest {

struct FileToOpen {
    enum class Kind { Program, Document, Missing };
    Kind kind = Kind::Missing;
    std::string path; // the file found; the name as given when it is missing
    bool operator==(const FileToOpen&) const = default;
};

// An executable file is a program, any other existing file a document; a relative name is taken from the
// current folder. A name without a folder ("gedit") that is no file there is looked up on PATH as execvp
// would, and is a program when an executable file of that name is found.
FileToOpen LocateFileToOpen(const std::string& fileName);

} // namespace almanest
