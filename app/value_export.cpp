// The main thread reads each chunk into a free slot and writes the slots in order as they are
// done; workers decode whichever slot has been read. A few slots of 64 KiB of records keep
// the memory small whatever the file's size.
#include "app/value_export.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "records/record_types.h"
#include "records/value_rows.h"

namespace recpad {

namespace {

constexpr std::size_t chunkBytes = std::size_t{64} << 10;
constexpr unsigned mostWorkers = 4;

// What decodes a chunk: the layout's columns, the same for every chunk.
struct RowMaker {
    const CsvExport& job;
    Layout wholeRecord;  // JSON without a layout: the record as one value
    const Layout* layout = nullptr;
    std::vector<ValueColumns> columns;  // per record type; one without types
    ValueOptions values;
    std::size_t maxRow = 0;
    bool typed = false;  // records of several types

    explicit RowMaker(const CsvExport& exportJob) : job(exportJob) {
        wholeRecord.fields = {Field("record", 1, job.recordLength)};
        wholeRecord.fields[0].type.blanksKept = true;  // as --csv writes a record whole
        layout = job.layout.fields.empty() ? &wholeRecord : &job.layout;
        typed = layout->types.set >= 0;
        const std::size_t types = typed ? layout->types.groups.size() : 1;
        for (std::size_t t = 0; t < types; ++t) {
            columns.push_back(valueColumns(*layout, int32_t(t)));
            maxRow =
                std::max(maxRow, job.json ? columns.back().maxJsonRow : columns.back().maxCsvRow);
        }
        values = valueOptions(*layout, job.codePage);
    }
    // The columns of the header: those of the records --csv writes.
    const ValueColumns& csvColumns() const { return columns[std::size_t(job.csvType)]; }
    RowMaker(const RowMaker&) = delete;
    RowMaker& operator=(const RowMaker&) = delete;

    // The rows of a chunk's records into `out`, grown as it fills; the invalid values counted.
    void rows(std::string_view records, std::string& out, int64_t& invalid) const {
        const auto length = std::size_t(job.recordLength);
        std::size_t used = 0;
        out.resize(out.capacity());
        for (std::size_t at = 0; at + length <= records.size(); at += length) {
            const std::string_view record = records.substr(at, length);
            if (isDeleted(record)) continue;
            const int32_t type = typed ? recordType(*layout, record) : 0;
            if (!job.json && type != job.csvType) continue;
            if (out.size() - used < maxRow) out.resize(std::max(2 * out.size(), used + maxRow));
            char* begin = out.data() + used;
            const ValueColumns& c = columns[std::size_t(type)];
            char* end = job.json ? writeJsonValues(begin, *layout, c, record, values, invalid)
                                 : writeCsvValues(begin, *layout, c, record, values, invalid);
            used += std::size_t(end - begin);
        }
        out.resize(used);
    }
};

struct Slot {
    enum class State { free, read, decoding, done };
    State state = State::free;
    std::string records;
    std::string rows;
    int64_t invalid = 0;
};

// The slots and the workers that decode them; the destructor stops and joins the workers,
// also when an error unwinds the export.
struct Pipeline {
    const RowMaker& maker;
    std::vector<Slot> slots;
    std::mutex lock;
    std::condition_variable changed;
    bool stopping = false;
    std::vector<std::thread> workers;

    Pipeline(const RowMaker& rowMaker, unsigned workerCount)
        : maker(rowMaker), slots(2 * std::size_t(workerCount)) {
        for (unsigned i = 0; i < workerCount; ++i) workers.emplace_back([this] { work(); });
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline() {
        {
            const std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        changed.notify_all();
        for (std::thread& t : workers) t.join();
    }

    Slot* takeRead() {
        for (Slot& s : slots)
            if (s.state == Slot::State::read) return &s;
        return nullptr;
    }
    void work() {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            Slot* slot = nullptr;
            changed.wait(guard, [&] { return stopping || (slot = takeRead()) != nullptr; });
            if (stopping) return;
            slot->state = Slot::State::decoding;
            guard.unlock();
            slot->invalid = 0;
            maker.rows(slot->records, slot->rows, slot->invalid);
            guard.lock();
            slot->state = Slot::State::done;
            changed.notify_all();
        }
    }
    void waitFor(Slot& slot, Slot::State state) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return slot.state == state; });
    }
    void set(Slot& slot, Slot::State state) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            slot.state = state;
        }
        changed.notify_all();
    }
};

unsigned workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, mostWorkers);
}

void readChunk(RecordFile& data, int64_t first, int64_t count, int32_t length, std::string& into) {
    into.clear();
    for (int64_t n = first; n < first + count;) {
        const std::string_view block = data.readRecords(int32_t(n), int32_t(first + count - n));
        into.append(block);
        n += int64_t(block.size()) / length;
    }
}

}  // namespace

BatchOutcome exportValues(const CsvExport& job, RecordFile& data, RecordRange range,
                          ProgressLine& progress, int64_t& invalid) {
    const RowMaker maker(job);
    if (!job.json && !writeOutput(valueCsvHeader(maker.csvColumns()))) return {0, SIGPIPE};
    const int64_t perChunk = std::max<int64_t>(1, int64_t(chunkBytes) / job.recordLength);
    const int64_t total = std::max<int64_t>(0, range.last - range.first + 1);
    const int64_t chunks = (total + perChunk - 1) / perChunk;
    Pipeline pipe(maker, workerCount());
    const auto slotOf = [&](int64_t chunk) -> Slot& {
        return pipe.slots[std::size_t(chunk) % pipe.slots.size()];
    };
    int64_t read = 0;
    for (int64_t written = 0; written < chunks; ++written) {
        for (; read < chunks && read < written + int64_t(pipe.slots.size()); ++read) {
            Slot& slot = slotOf(read);
            pipe.waitFor(slot, Slot::State::free);
            const int64_t first = range.first + read * perChunk;
            readChunk(data, first, std::min(perChunk, range.last - first + 1), job.recordLength,
                      slot.records);
            // Room for rows twice the records' size, made here so that the workers seldom
            // allocate: memory a worker takes stays with its own arena.
            slot.rows.reserve(2 * slot.records.size() + maker.maxRow);
            pipe.set(slot, Slot::State::read);
        }
        const int signal = job.takeEndSignal != nullptr ? job.takeEndSignal() : 0;
        if (signal != 0) return {0, signal};
        Slot& slot = slotOf(written);
        pipe.waitFor(slot, Slot::State::done);
        if (!writeOutput(slot.rows)) return {0, SIGPIPE};
        invalid += slot.invalid;
        pipe.set(slot, Slot::State::free);
        showProgressDue(progress, std::min(total, (written + 1) * perChunk));
    }
    return {0};
}

}  // namespace recpad
