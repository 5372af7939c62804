#pragma once

#include "folder/DataFiles.h"

#include <string>

namespace partsprite {

class ReadObserver;
class RecordReader;
struct FolderRecords;
struct RecordsView;

/// One file of a data folder as the tool and the editor both know it: its name in a folder, the
/// option by which a command line names another, how its records are read and written, and the
/// bit by which an editor tells that its records changed. A row of `FolderFiles`.
struct FolderFile {
    enum class Form {
        /// Records in the text record format, read by the record reader.
        text,
        /// The library's datafile of pictures.
        datafile,
    };

    /// The member of DataFiles that holds its path.
    std::string DataFiles::*path = nullptr;
    /// Its name in a folder.
    std::string defaultName;
    /// The option that names another file in its place, the same in every command.
    const char* option = "";
    /// What it holds, as the help words it.
    const char* what = "";
    Form form = Form::text;
    /// A folder may lack it: it then holds no records, is not written while it would be empty, and
    /// its absence is worth no finding. The program never reads such a file.
    bool optional = false;
    /// The bit that stands for its records in an editor's mask of what changed.
    unsigned changeBit = 0;
    /// Reads the records of `reader` as the program's loader reads them, every read told to
    /// `observer`, which may end the load by throwing a ReadObserver::Stopped; appends them, in
    /// file order, to their list in `into` (null: into nothing, for what the observer sees).
    /// Null for the datafile.
    void (*load)(RecordReader& reader, ReadObserver& observer, FolderRecords* into) = nullptr;
    /// The text that the list's own writer writes of its records in `records`, naming `path` in
    /// its messages. Null for the datafile.
    std::string (*write)(const RecordsView& records, const std::string& path) = nullptr;
};

} // namespace partsprite
