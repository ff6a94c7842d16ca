#include "server/ReportDb.h"

namespace lumosrv {

namespace {
// Bounds one transaction, so that a burst never makes the first row wait for the last.
constexpr size_t kMaxBatch = 1024;
}  // namespace

ReportDb::ReportDb(std::unique_ptr<ReportStore> store) : _store(std::move(store)) {
    _writer = std::thread([this] { writeLoop(); });
}

ReportDb::~ReportDb() {
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _wake.notify_all();
    _writer.join();
}

bool ReportDb::add(Row row) {
    Pending pending{std::move(row)};
    std::unique_lock lock(_mutex);
    if (_closing) return false;
    _queue.push_back(&pending);
    _wake.notify_one();
    _committed.wait(lock, [&] { return pending.done; });
    return pending.ok;
}

std::string ReportDb::lastError() const {
    std::lock_guard lock(_mutex);
    return _lastError;
}

void ReportDb::writeLoop() {
    std::vector<Pending*> batch;
    std::vector<const Row*> rows;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _closing || !_queue.empty(); });
        if (_queue.empty()) return;  // closing, and every row handed in is answered
        const size_t n = std::min(_queue.size(), kMaxBatch);
        batch.assign(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(n));
        _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(n));
        lock.unlock();
        rows.clear();
        for (Pending* p : batch) rows.push_back(&p->row);
        bool ok = _store->store(rows);
        std::vector<bool> each(batch.size(), ok);
        // One row the database refuses must not take the others of its batch down with it.
        if (!ok && batch.size() > 1)
            for (size_t i = 0; i < batch.size(); ++i) each[i] = _store->store({rows[i]});
        const std::string error = ok ? "" : _store->error();
        lock.lock();
        for (size_t i = 0; i < batch.size(); ++i) {
            batch[i]->done = true;
            batch[i]->ok = each[i];
            (each[i] ? _stored : _lost)++;
        }
        if (!error.empty()) _lastError = error;
        _committed.notify_all();
    }
}

}  // namespace lumosrv
