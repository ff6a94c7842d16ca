/*
 * Answers the game's HTTP requests from a JSON content file and records version checks, reports
 * and clicks as database rows. The constructor loads the content and opens the database; start()
 * builds the engine, its routes and then the front that accepts connections, and stop() takes the
 * front down before the engine. The front hands each request to the engine as a stream, where a
 * variant's files are tried before the routes. Handlers only read the content, which is final once
 * the constructor ends, while the cache of finished answers has its own lock.
 */
#include "server/Server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "server/BufferedStream.h"
#include "server/HttpEngine.h"
#include "server/HttpFront.h"
#include "server/MoreGamesPage.h"
#include "server/ReportDb.h"
#include "server/ReportStore.h"
#include "server/StaticSite.h"

namespace lumosrv {

namespace {

// Every request whole within 5 s of its first byte, bodies within the stated cap.
const HttpFront::Limits kLimits = [] {
    HttpFront::Limits l;
    l.maxBodyBytes = Server::MAX_REQUEST;
    return l;
}();

constexpr size_t kHugeAnswer = 100u * 1024 * 1024;

// Parses with exceptions off, so that malformed text, a non-object and a missing "result" all end
// in one runtime_error that names the file.
nlohmann::json loadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the content file " + file.string());
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("result"))
        throw std::runtime_error("the content file " + file.string() +
                                 " is not a JSON object with a \"result\" member");
    return json;
}

// Walks the whole tree and edits string values in place; object keys stay as they are. Callers
// therefore pass a copy of the shared content.
void replaceBase(nlohmann::json& j, const std::string& base) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (size_t at = s.find("{base}"); at != std::string::npos; at = s.find("{base}", at)) {
            s.replace(at, 6, base);
            // Going on after the inserted text keeps a base that itself holds "{base}" from being
            // replaced without end.
            at += base.size();
        }
        j = s;
    } else if (j.is_structured()) {
        for (auto& child : j) replaceBase(child, base);
    }
}

// The form field `myObject` read as JSON; a discarded value when absent or unreadable.
nlohmann::json requestRecord(const httplib::Request& req) {
    if (!req.has_param("myObject")) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(req.get_param_value("myObject"), nullptr, false);
}

// Gives empty text for a missing or null member, a string as it is, and the JSON text of anything
// else, so the number 12 becomes "12". The contains() tests must come first: reading a missing key
// of a const object is undefined.
std::string textAt(const nlohmann::json& j, const char* group, const char* key) {
    if (!j.is_object() || !j.contains(group) || !j[group].is_object()) return "";
    const auto& g = j[group];
    if (!g.contains(key)) return "";
    const auto& v = g[key];
    return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump();
}

// An integer member in [low, high], as a JSON integer or the plain decimal text of one; nothing
// for anything else ("1e300", "1; DROP", 2.5, absent).
std::optional<long long> integerAt(const nlohmann::json& j, const char* group, const char* key,
                                   long long low, long long high) {
    if (!j.is_object() || !j.contains(group) || !j[group].is_object()) return std::nullopt;
    const auto& g = j[group];
    if (!g.contains(key)) return std::nullopt;
    const auto& v = g[key];
    long long n = 0;
    if (v.is_number_integer()) {
        // Without this test the conversion below would turn 18446744073709551615 into -1.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > 1ULL << 62) return std::nullopt;
        n = v.get<long long>();
    } else if (v.is_string()) {
        const std::string text = v.get<std::string>();
        const bool negative = !text.empty() && text[0] == '-';
        const size_t digits = text.size() - (negative ? 1 : 0);
        // Up to 18 digits fit a long long, so stoll cannot throw. A lone "-" has no digits and is
        // refused, as is a leading "+".
        if (digits == 0 || digits > 18 ||
            text.find_first_not_of("0123456789", negative ? 1 : 0) != std::string::npos)
            return std::nullopt;
        n = std::stoll(text);
    } else {
        // Floating-point numbers end here too, even 2.0.
        return std::nullopt;
    }
    if (n < low || n > high) return std::nullopt;
    return n;
}

bool knownReportFlag(const std::string& flag) {
    for (const char* known : {"adzem_view", "install_click", "run_reward", "install_reward"})
        if (flag == known) return true;
    return false;
}

void refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(nlohmann::json{{"error", why}}.dump(), "application/json");
}

int freePortNobodyListensOn(const std::string& host) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("cannot make a socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(host == "0.0.0.0" ? INADDR_ANY : INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot find a free port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Well-formed JSON with the usual "result" object, so a client's parser accepts it and only its
// handling of the members' types is put to the test.
const char* kWrongTypes = R"({"result": {
    "version": {"major": 9}, "ios_url": 12, "more_url": ["x"], "housead_list": "none",
    "housead_path": 5, "housead_time": [30], "housealert_prob": "often",
    "full_banner_prob": {"p": 1}, "admob_exit_house": 7, "banner_pos": 1,
    "install_applist": {"package_name": "x"}, "install_rewardlist": "none",
    "install_click": true, "normal_adfree": null, "admob_full_score": "high",
    "tnk_full_score": []}})";

}  // namespace

// The content is read and the variant applied before the database is opened, so a bad content file
// or variant throws without touching the database. The handlers rely on _content not changing
// after this.
Server::Server(ServerOptions options) : _options(std::move(options)) {
    if (_options.content.empty()) throw std::runtime_error("no content file given");
    _content = loadJson(_options.content);
    if (!_options.variant.empty()) {
        _variant = Variant::load(Variant::fileBeside(_options.content), _options.variant);
        _variant->applyTo(_content);
    }
    if (_options.pictures.empty()) _options.pictures = _options.content.parent_path() / "pictures";
    if (_options.db.empty()) _options.db = "lumo-server.db";
    _db = std::make_unique<ReportDb>(ReportStore::open(_options.db, _options.dbMaxBytes));
    if (!_options.site.empty()) _site = std::make_unique<StaticSite>(_options.site);
    _log = [](const std::string& line) { std::cout << "[lumo-server] " << line << std::endl; };
}

Server::~Server() {
    stop();
}

std::filesystem::path Server::defaultContent(const std::filesystem::path& dataDir) {
    return dataDir / "server" / "content.json";
}

std::string Server::baseUrl() const {
    const std::string host = _options.host == "0.0.0.0" ? "127.0.0.1" : _options.host;
    return "http://" + host + ":" + std::to_string(_port);
}

void Server::log(const std::string& line) {
    if (_options.log && _log) _log(line);
}

// The test is needed because setLog() may be given an empty function, and calling one throws
// std::bad_function_call.
void Server::logAlways(const std::string& line) {
    if (_log) _log(line);
}

// The figures come from separate atomics read one after another, so under load they need not
// belong to the same instant. The row counts cover reports and clicks as well as version checks.
Server::Counts Server::counts() const {
    const auto rows = _db->counts();
    return {_versionChecks.load(), rows.stored, rows.lost};
}

void Server::status(httplib::Response& res) {
    const Counts c = counts();
    res.set_content(nlohmann::json{{"version_checks", c.versionChecks},
                                   {"rows_stored", c.rowsStored},
                                   {"rows_lost", c.rowsLost}}
                        .dump(),
                    "application/json");
}

void Server::start() {
    // The port is tested too because the refuse fault sets it without building a front; a second
    // start() then does nothing either way.
    if (_front || _port) return;
    _stopping = false;
    if (_options.fault == Fault::Refuse) {
        _port = _options.port ? _options.port : freePortNobodyListensOn(_options.host);
        log("refusing connections on port " + std::to_string(_port));
        return;
    }
    _http = std::make_unique<HttpEngine>();
    _http->set_payload_max_length(MAX_REQUEST);
    _http->set_keep_alive_timeout(static_cast<time_t>(kLimits.idleSeconds));
    // The routes must be in place before the front can deliver its first request.
    routes();
    _front = std::make_unique<HttpFront>(
        kLimits, [this](int fd, const std::string& request, const std::string& ip, int port) {
            // The callback uses _front itself, which is already assigned by the time listen() and
            // start() are called below.
            BufferedStream stream(fd, request, ip, port, kLimits.writeSeconds, _front->stopping());
            bool closed = false;
            const bool written = _http->answer(stream, closed);
            // flush() stands first in the chain so that the buffered output is sent even when
            // answer() failed or reported the connection closed.
            return stream.flush() && written && !closed;
        });
    _port = _front->listen(_options.host, _options.port);
    _front->start();
    log("listening on " + baseUrl() +
        (_options.fault == Fault::None ? "" : std::string(", fault ") + faultName(_options.fault)));
}

void Server::stop() {
    {
        // Setting the flag under the mutex keeps a slow-fault handler from missing the wake-up
        // between testing the flag and falling asleep; it would then sleep its full delay and hold
        // up the stop.
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stopped.notify_all();
    if (_http) _http->setAnswering(false);
    if (_front) _front->stop();
    // The front goes first because its callback uses _http. Clearing both pointers and the port
    // lets start() run again.
    _front.reset();
    _http.reset();
    _port = 0;
}

std::string Server::base(const httplib::Request& req) const {
    // The address the client used, so that picture links work behind any name; only a plain
    // host[:port] is taken.
    const std::string host = req.get_header_value("Host");
    // An absent or overlong header, or one with any other character such as a slash, a space or a
    // quote, falls back to baseUrl(). The value ends up inside links in JSON and HTML.
    bool plain = !host.empty() && host.size() < 256;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
              c == '[' || c == ']'))
            plain = false;
    return plain ? "http://" + host : baseUrl();
}

void Server::routes() {
    // httplib runs this handler ahead of the mounted folders and the routes, so a variant's file
    // wins over a picture with the same path.
    _http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return serveVariantFile(req, res) ? httplib::Server::HandlerResponse::Handled
                                          : httplib::Server::HandlerResponse::Unhandled;
    });
    _http->set_mount_point("/minigame/housead", (_options.pictures / "housead").string());
    _http->set_mount_point("/minigame/exit_icon", (_options.pictures / "exit_icon").string());
    _http->set_mount_point("/upload/ad_zem", (_options.pictures / "ad_zem").string());
    for (const char* path : {VERSION_PATH_ANDROID, VERSION_PATH_IOS})
        _http->Post(path, [this](const httplib::Request& req, httplib::Response& res) {
            // misbehave() returning true means the answer is already written. Only version checks
            // and reports go through it; clicks, status and the page answer normally under every
            // fault but refuse.
            if (!misbehave(req, res)) versionCheck(req, res);
        });
    _http->Post(REPORT_PATH, [this](const httplib::Request& req, httplib::Response& res) {
        if (!misbehave(req, res)) report(req, res);
    });
    _http->Get(CLICK_PATH,
               [this](const httplib::Request& req, httplib::Response& res) { click(req, res); });
    _http->Get(STATUS_PATH,
               [this](const httplib::Request&, httplib::Response& res) { status(res); });
    _http->Get(MORE_GAMES_PATH, [this](const httplib::Request& req, httplib::Response& res) {
        moreGames(req, res);
    });
    // Last, so that every route above answers first; the API's folders are never the site's.
    if (_site)
        _http->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            const bool api =
                req.path.rfind("/minigame/", 0) == 0 || req.path.rfind("/upload/", 0) == 0;
            if (api || !_site->serve(req, res)) {
                res.status = 404;
                res.set_content("not found\n", "text/plain");
            }
        });
    _http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        log(req.method + " " + req.path + " " + std::to_string(res.status));
    });
}

bool Server::serveVariantFile(const httplib::Request& req, httplib::Response& res) {
    // No variant, a method other than GET or a path the variant does not list all give nullptr,
    // which sends the request on to the normal routes.
    const Variant::File* file =
        _variant && req.method == "GET" ? _variant->file(req.path) : nullptr;
    if (!file) return false;
    res.status = file->status;
    // A size of 0 marks a file whose bytes are held in text; any other size is made up while
    // sending.
    if (file->size == 0) {
        res.set_content(file->text, "image/png");
        return true;
    }
    // Streamed, so that a made-up picture of any size costs no memory.
    const size_t size = file->size;
    res.set_content_provider(
        size, "image/png", [this, size](size_t offset, size_t length, httplib::DataSink& sink) {
            static const std::string signature = "\x89PNG\r\n\x1a\n";
            static const std::string filler(64 * 1024, 'x');
            // Returning false breaks off the transfer, so that stop() need not wait for a large
            // picture to finish.
            if (_stopping) return false;
            const std::string& part = offset == 0 ? signature : filler;
            // Each call writes one part at most: a size of 100000 goes out as 8, 65536 and 34456
            // bytes when length allows it.
            return sink.write(part.data(), std::min({part.size(), length, size - offset}));
        });
    return true;
}

// Returns true when it has written the whole answer and the caller must add nothing; false lets
// the normal handler run, in the slow case after the delay.
bool Server::misbehave(const httplib::Request&, httplib::Response& res) {
    switch (_options.fault) {
        case Fault::None:
        case Fault::Refuse:
            return false;
        case Fault::Slow: {
            std::unique_lock lock(_stopMutex);
            // The wait releases the mutex, so several slow requests wait side by side, and it ends
            // early once stop() sets _stopping. The predicate also covers spurious wake-ups.
            _stopped.wait_for(lock, std::chrono::duration<double>(_options.slowSeconds),
                              [this] { return _stopping.load(); });
            return false;
        }
        case Fault::Status500:
            res.status = 500;
            res.set_content("{\"error\": \"internal\"}", "application/json");
            return true;
        case Fault::Html:
            res.set_content("<html><body><h1>Maintenance</h1></body></html>", "text/html");
            return true;
        case Fault::Truncated:
            res.set_content_provider(
                4096, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                    // The header promises 4096 bytes and the first call sends 2034, so the second
                    // call arrives with offset 2034 and ends the transfer short.
                    if (offset > 0) return false;  // half sent: the connection drops
                    const std::string half =
                        "{\"result\": {\"version\": 1, \"pad\": \"" + std::string(2000, 'x');
                    sink.write(half.data(), half.size());
                    return true;
                });
            return true;
        case Fault::WrongTypes:
            res.set_content(kWrongTypes, "application/json");
            return true;
        case Fault::Huge:
            res.set_chunked_content_provider(
                "application/json", [this](size_t offset, httplib::DataSink& sink) {
                    static const std::string head = "{\"result\": {\"pad\": \"";
                    static const std::string chunk(64 * 1024, 'x');
                    // The limit is tested between parts: a head of 20 bytes and 1600 chunks of 64
                    // KiB make 104857620 bytes, and the JSON is never closed. Stopping the server
                    // ends the body early in the same way.
                    if (_stopping || offset >= kHugeAnswer) {
                        sink.done();
                        return true;
                    }
                    const std::string& part = offset == 0 ? head : chunk;
                    return sink.write(part.data(), part.size());
                });
            return true;
    }
    return false;
}

void Server::versionCheck(const httplib::Request& req, httplib::Response& res) {
    const auto record = requestRecord(req);
    if (record.is_discarded() || !record.is_object()) {
        res.status = 400;
        res.set_content("{\"error\": \"myObject is not a JSON record\"}", "application/json");
        return;
    }
    ReportDb::VersionCheck row{req.path, textAt(record, "info", "gid"),
                               textAt(record, "info", "pub"), textAt(record, "value", "adid"),
                               record.dump()};
    // Built before the row is moved into add(), after which its strings can no longer be relied
    // on. The same holds for reports and clicks.
    const std::string line = "version check " + row.path + " gid=" + row.gid + " pub=" + row.pub +
                             " flag=" + textAt(record, "info", "flag");
    // The game cannot go on without its answer: a row that cannot be stored costs the maker a
    // count, never the player the game.
    if (_db->add(std::move(row)))
        log(line);
    else
        logAlways(line + ": row NOT stored (" + _db->lastError() + "), " +
                  std::to_string(_db->counts().lost) + " rows lost so far");
    // Counts answered checks whether or not the row was stored; requests refused with 400 above
    // are left out.
    ++_versionChecks;
    res.set_content(answerText(base(req)), "application/json");
}

// Looks the text up under a shared lock, builds it with no lock held and inserts it under an
// exclusive one. Two threads may build the same text at once; emplace() keeps the first, and both
// are equal. Entries never go stale because _content does not change.
std::string Server::answerText(const std::string& base) {
    // The same text for every client that uses the same address: made once per address.
    {
        std::shared_lock lock(_answersMutex);
        if (auto it = _answers.find(base); it != _answers.end()) return it->second;
    }
    nlohmann::json answer = _content;
    replaceBase(answer, base);
    std::string text = answer.dump();
    std::unique_lock lock(_answersMutex);
    // Host names are the client's to choose: a few are kept, the rest made each time.
    if (_answers.size() < 16) _answers.emplace(base, text);
    return text;
}

void Server::report(const httplib::Request& req, httplib::Response& res) {
    const auto record = requestRecord(req);
    if (record.is_discarded() || !record.is_object()) {
        res.status = 400;
        res.set_content("{\"error\": \"myObject is not a JSON record\"}", "application/json");
        return;
    }
    ReportDb::Report row;
    row.flag = textAt(record, "info", "flag");
    // 0 comes from an offer panel opened before its offer was known; still a view worth counting.
    const auto type = integerAt(record, "info", "reward_type", 0, 2);
    const auto code = integerAt(record, "info", "reward_code", 0, INT32_MAX);
    // All checks come before add(), so a refused report leaves no row. integerAt() also takes
    // decimal text, so a reward_type of "2" passes while 3 or 2.5 gives 400.
    if (!knownReportFlag(row.flag)) return refuse(res, 400, "unknown flag");
    if (!type) return refuse(res, 400, "reward_type is not 0, 1 or 2");
    if (!code) return refuse(res, 400, "reward_code is not an integer in 0..2147483647");
    row.uid = textAt(record, "info", "uid");
    row.appid = textAt(record, "info", "appid");
    row.adid = textAt(record, "info", "adid");
    row.gcode = textAt(record, "info", "gcode");
    row.reward_type = *type;
    row.reward_code = *code;
    row.reward_app = textAt(record, "info", "reward_app");
    // Only the member's presence counts: a "value" of null sets this too.
    row.hasValue = record.contains("value");
    // This is the parsed record written out again, so its spacing and key order can differ from
    // what was sent.
    row.body = record.dump();
    const std::string line = "report " + row.flag + " app=" + row.reward_app;
    // Unlike a version check, a report that was not stored is answered with 500, so the client
    // learns of the loss.
    if (!_db->add(std::move(row))) {
        logAlways(line + ": row NOT stored (" + _db->lastError() + ")");
        return refuse(res, 500, "the report could not be stored");
    }
    log(line);
    res.set_content("{\"result\": \"ok\"}", "application/json");
}

// Works on a copy, since replaceBase() edits in place and other handlers share _content. The page
// is built anew for each request, without the cache that answerText() uses.
void Server::moreGames(const httplib::Request& req, httplib::Response& res) {
    nlohmann::json answer = _content;
    replaceBase(answer, base(req));
    res.set_content(MoreGamesPage::html(answer["result"], req.get_param_value("LANG")),
                    "text/html; charset=utf-8");
}

void Server::click(const httplib::Request& req, httplib::Response& res) {
    // An absent parameter reads as empty text, and the click is stored all the same.
    ReportDb::Click row{req.get_param_value("gid"), req.get_param_value("c_type")};
    const std::string line = "click " + row.c_type + " gid=" + row.gid;
    if (!_db->add(std::move(row))) {
        logAlways(line + ": row NOT stored (" + _db->lastError() + ")");
        return refuse(res, 500, "the click could not be stored");
    }
    log(line);
    res.set_content("ok", "text/plain");
}

}  // namespace lumosrv
