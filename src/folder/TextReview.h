#pragma once

#include "data/ReadObserver.h"
#include "data/RecordField.h"
#include "data/RecordReader.h"
#include "data/TokenRead.h"
#include "folder/Finding.h"
#include "folder/FindingSink.h"
#include "folder/OrderedFindings.h"
#include "folder/RecordSurvey.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace partsprite {

/// Reviews one text file while the loader reads it: what each read did (separators, numbers,
/// names), then, once the load has ended, what the records as a whole came to against the count.
/// Hands every finding, its own and those that the checks of the records add as each record is
/// read, to a sink in file order, holding only those that a finding still to come may precede.
/// Ends a load that can only repeat itself, as RecordSurvey does.
class TextReview : public ReadObserver {
public:
    using Stopped = RecordSurvey::Stopped;
    using Order = OrderedFindings::Order;

    /// What checks the meaning of one file's records, told of each as the load goes.
    class RecordChecks {
    public:
        virtual ~RecordChecks() = default;
        /// The head of the file (the count and its separator) has been read, before any record.
        virtual void headRead(TextReview& review) = 0;
        /// Record `record` has been read; the list being loaded holds it as its newest node.
        /// Its fields' places (placeOfField) and soundness (`review.progress().sound`) are known.
        virtual void recordRead(TextReview& review, std::size_t record) = 0;
    };

    /// Reviews the load from `reader` (not owned; the reader of the load, which must outlive the
    /// review) of the file named `path` in findings; `hasNames`: the records hold names, so a
    /// failed read also empties every later name. `checks` and `sink` are not owned.
    TextReview(std::string path, const RecordReader& reader, bool hasNames, RecordChecks& checks,
               FindingSink& sink);

    void tokenRead(const TokenRead& read) override;
    /// A "," read whole says nothing of how the text reads, and the survey heeds none.
    bool hearsCommas() const override { return false; }

    /// Completes the review once the load has ended and hands on every finding left: records
    /// made from held values (`describe` tells what the record with that index holds), a record
    /// cut short by the end of the file, and records or text that a count too small leaves unread
    /// (`recordsInRest` gives the ids of the complete records in such text).
    void finish(const std::function<std::string(std::size_t)>& describe,
                const std::function<std::vector<std::int32_t>(const std::string&)>& recordsInRest);

    /// Adds a finding at byte `offset`, which must not be before the record being read (or, from
    /// headRead, before the count), about how the data fits together.
    void add(Finding::Severity severity, std::size_t offset, const std::string& message,
             Order order = Order::records);

    /// The offset of the token for `name` (of part `part`, 0 to 9; -1 for the fields that belong to
    /// no part) of the record just read, or of its first read when it has no such field.
    std::size_t placeOfField(const char* name, std::int32_t part = -1) const;

    const RecordSurvey& progress() const { return survey; }

    /// Whether the file's loader pauses one second per record, as the program's own lists do
    /// (the default); the findings about records made up then say so.
    void setLoaderPauses(bool pauses) { loaderPauses = pauses; }

private:
    // A place of the record being read, kept for the fields that the checks ask about.
    struct FieldPlace {
        const char* name = nullptr;
        std::int32_t part = -1;
        std::size_t offset = 0;
    };

    void addReading(Finding::Severity severity, std::size_t offset, const std::string& message);
    void recordEnded();
    void reviewSeparator(const TokenRead& read, const RecordField* before, const TokenRead* next);
    std::string failureConsequence(const TokenRead& read) const;
    void reviewNumber(const TokenRead& read);
    void reviewWord(const TokenRead& read);
    void reviewRecords(const std::function<std::string(std::size_t)>& describe,
                       const std::function<std::vector<std::int32_t>(const std::string&)>& recordsInRest);
    void reviewCutShort();
    /// Hands on the findings that nothing still to come can precede.
    void releaseFound();

    const RecordReader& reader;
    const std::string& text;
    bool names;
    RecordChecks& checks;
    OrderedFindings found;
    RecordSurvey survey;
    // The field of the read before, which a separator's finding names.
    RecordField previousField;
    bool anyRead = false;
    // A separator other than ',' waits for the read after it, which its finding describes.
    TokenRead separator;
    bool separatorWaits = false;
    RecordField beforeSeparator;
    bool beforeSeparatorRead = false;
    std::vector<FieldPlace> fields;
    std::size_t recordStart = 0;
    bool headDone = false;
    std::size_t countLine = 1;
    bool loaderPauses = true;
};

} // namespace partsprite
