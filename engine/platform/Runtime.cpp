/*
 * Holds the state of one run and turns phone-style requests for locale, clock, files, links and
 * screen into desktop ones. The shared object starts from the environment; configure then
 * overwrites those defaults from the parsed options, and later calls read the result. Reads and
 * writes share one path rule, and the text calls are thin layers over the byte calls. A headless
 * run takes its clock from the app's virtual time and traces links and files without handing them
 * to the system.
 */
#include "engine/platform/Runtime.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/platform/App.h"
#include "engine/platform/AppOptions.h"
#include "engine/runner/Trace.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPage.h"
#endif

#ifndef LUMO_VERSION
#define LUMO_VERSION "0.0.0"
#endif

namespace eng {

namespace fs = std::filesystem;

namespace {
constexpr long long kHeadlessStartMs = 1767225600000;  // 2026-01-01T00:00:00Z
long long wallMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

namespace {

// Unset and empty variables both come back as an empty string, so callers need one test; building
// a std::string from getenv's null would be undefined.
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A value that names no language is passed over: with LC_ALL=C and LANG=ko_KR.UTF-8 the first
// gives an empty id and the result is ko-KR.
std::string localeFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string id = Runtime::localeFromPosix(environment(name));
        if (!id.empty()) return id;
    }
    return "en-US";
}

fs::path defaultStorage(const std::string& folder) {
    std::string xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty()) return fs::path(xdg) / folder;
    std::string home = environment("HOME");
    if (!home.empty()) return fs::path(home) / ".local" / "share" / folder;
    return fs::temp_directory_path() / folder;
}

}  // namespace

Runtime& Runtime::shared() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime()
    : _locale(localeFromEnvironment()), _storage(defaultStorage(AppIdentity{}.dataFolder)) {}

// Can be called again on the same object: it clears the quit request but leaves simulated free
// space, GPU and screen facts alone. _headless is set before the start time, which depends on it.
void Runtime::configure(const AppOptions& options) {
    _locale = options.locale.empty() ? localeFromEnvironment() : options.locale;
    _platform = options.platform;
    _headless = options.headless;
    // A headless run is a function of its inputs alone: its clock starts at a fixed instant
    // (a replay sets the recorded one).
    _startMs = _headless ? kHeadlessStartMs : wallMilliseconds();
    _server = options.server;
    // Relative paths below would otherwise be taken inside the private folder, itself inside
    // a relative storage folder.
    _storage = options.storage.empty() ? defaultStorage(options.identity.dataFolder)
                                       : absoluteFolder(options.storage);
    _storageGiven = !options.storage.empty();
    _quit = false;
}

long long Runtime::epochMilliseconds() const {
    if (!_headless) return wallMilliseconds();
    const App* app = App::current();
    // With no current app the virtual time counts as 0, giving the start itself; at 1.5 virtual
    // seconds the result is _startMs + 1500.
    return _startMs + std::llround((app ? app->time() : 0.0) * 1000.0);
}

std::string Runtime::versionNumber() {
    return LUMO_VERSION;
}

std::string Runtime::localeFromPosix(const std::string& posix) {
    // language[_territory][.codeset][@modifier]
    std::string id = posix.substr(0, posix.find_first_of(".@"));
    // The codeset is already cut off, so C.UTF-8 is caught here as plain C, while sr_RS@latin goes
    // on as sr_RS to become sr-RS.
    if (id.empty() || id == "C" || id == "POSIX") return "";
    std::replace(id.begin(), id.end(), '_', '-');
    return id;
}

// The error is dropped and the path returned regardless, so a folder that cannot be made shows up
// later as a failed read or write.
fs::path Runtime::ensureFolder(const char* name) const {
    fs::path folder = _storage / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

fs::path Runtime::privateStorage() const {
    return ensureFolder("private");
}

fs::path Runtime::sharedStorage() const {
    return ensureFolder("shared");
}

// XDG_PICTURES_DIR from the environment or from the user-dirs file, with $HOME expanded.
static fs::path desktopPictures() {
    const std::string home = environment("HOME");
    // $HOME is five characters, so with home /home/u the value $HOME/Bilder keeps /Bilder and
    // becomes /home/u/Bilder.
    auto expand = [&home](std::string v) {
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        return fs::path(v);
    };
    std::string xdg = environment("XDG_PICTURES_DIR");
    if (!xdg.empty()) return expand(xdg);
    std::string config = environment("XDG_CONFIG_HOME");
    fs::path dirs =
        (config.empty() ? fs::path(home) / ".config" : fs::path(config)) / "user-dirs.dirs";
    std::ifstream in(dirs);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!value.empty()) return expand(value);
    }
    return fs::path(home.empty() ? fs::temp_directory_path().string() : home) / "Pictures";
}

fs::path Runtime::picturesFolder() const {
    return _storageGiven ? _storage / "Pictures" : desktopPictures();
}

fs::path Runtime::devicePath(const std::string& phonePath) const {
    // The pictures prefix itself begins with /sdcard/, so it has to be tested first.
    // /sdcard/VERIROZIR/a.png becomes VERIROZIR/a.png below the pictures folder, /sdcard/x/b.txt
    // becomes x/b.txt below the shared one.
    const std::string sdcard = "/sdcard/", pictures = "/sdcard/VERIROZIR/";
    if (phonePath.rfind(pictures, 0) == 0)
        return picturesFolder() / "VERIROZIR" / phonePath.substr(pictures.size());
    if (phonePath.rfind(sdcard, 0) == 0) return sharedStorage() / phonePath.substr(sdcard.size());
    return phonePath;
}

fs::path Runtime::absoluteFolder(const std::string& folder) {
    std::error_code ec;
    fs::path path = fs::absolute(folder, ec);
    // Normalising works on the text alone and follows no symbolic links: ./a/../b from /work gives
    // /work/b. On an error the name stays as given.
    return ec ? fs::path(folder) : path.lexically_normal();
}

std::string Runtime::displayPath(const fs::path& path) {
    const std::string home = environment("HOME");
    const std::string text = path.string();
    if (home.empty() || home == "/") return text;
    const std::string prefix = fs::path(home).lexically_normal().string();
    if (text == prefix) return "~";
    // The closing slash makes the match end at a folder boundary: with home /home/ann,
    // /home/anna/x stays whole while /home/ann/x becomes ~/x.
    const std::string withSlash = prefix.back() == '/' ? prefix : prefix + "/";
    return text.rfind(withSlash, 0) == 0 ? "~/" + text.substr(withSlash.size()) : text;
}

// A relative path creates the private folder as a side effect, even for a mere existence test.
fs::path Runtime::resolve(const fs::path& path) const {
    return path.is_absolute() ? path : privateStorage() / path;
}

std::optional<std::vector<uint8_t>> Runtime::readFile(const fs::path& path) const {
    std::ifstream in(resolve(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> Runtime::readText(const fs::path& path) const {
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Runtime::writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const fs::path target = resolve(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Into a file beside it first, then renamed over it: a write that fails half way (a full
    // disk) leaves the old content whole.
    fs::path partial = target;
    // Extends the file name, so save.json is written as save.json.partial in the same folder and
    // the rename stays within it.
    partial += ".partial";
    bool ok = false;
    // With simulated room for 100 bytes, a 60-byte write leaves 40; a second one of 60 then fails
    // without opening a file and still leaves 40. Replacing a file gives no room back.
    if (!_freeSpace || bytes.size() <= *_freeSpace) {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            out.close();  // buffered bytes reach the disk here, and may fail here
            ok = !out.fail();
        }
    }
    if (ok) {
        fs::rename(partial, target, ec);
        ok = !ec;
    }
    if (!ok)
        fs::remove(partial, ec);
    else if (_freeSpace)
        *_freeSpace -= bytes.size();
    Trace::emit("fileWrite", {{"path", target.string()}, {"bytes", bytes.size()}, {"ok", ok}});
#ifdef __EMSCRIPTEN__
    if (ok) WebPage::storageChanged();
#endif
    return ok;
}

bool Runtime::writeText(const fs::path& path, const std::string& text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Runtime::fileExists(const fs::path& path) const {
    std::error_code ec;
    return fs::is_regular_file(resolve(path), ec);
}

// The cast to unsigned lets UTF-8 through: byte 0xC3 counts as 195, where a signed char would be
// negative and refused as a control character.
bool Runtime::linkAllowed(const std::string& url) {
    // Longer than any real store or web link; the system handler need not take one.
    if (url.size() > MAX_LINK) return false;
    // A scheme, then something; control characters and spaces never reach the system handler.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    auto starts = [&](const char* prefix) {
        const size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://") || starts("market://");
}

namespace {
// "file://" and the path, with every byte but the unreserved ones and '/' percent-encoded.
std::string fileUrl(const std::string& path) {
    static const char* HEX = "0123456789ABCDEF";
    std::string url = "file://";
    // Bytes are taken unsigned, since a negative char would break isalnum and the table index. A
    // space, 0x20, splits into 2 and 0 and becomes %20.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += HEX[c >> 4];
            url += HEX[c & 15];
        }
    }
    return url;
}
}  // namespace

// A relative name is taken from the working folder here, not from the private one as in readFile.
// A handler that fails is only logged, and the result stays true.
bool Runtime::openFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    const std::string url = fileUrl(fs::absolute(file, ec).string());
    Trace::emit("openURL", {{"url", url}});
    if (_headless) return true;
    if (SDL_OpenURL(url.c_str()) != 0)
        std::cerr << "[Runtime] cannot open " << url << ": " << SDL_GetError() << "\n";
    return true;
}

bool Runtime::openURL(const std::string& url) {
    if (!linkAllowed(url)) {
        Trace::emit("openURLRefused", {{"url", url}});
        std::cerr << "[Runtime] refused to open a link that is not http, https or market or is "
                     "over 2048 characters: \""
                  << url.substr(0, 200) << "\"\n";
        return false;
    }
    Trace::emit("openURL", {{"url", url}});
    if (_headless) return true;
    if (url.compare(0, 9, "market://") == 0) {
        // No store on the desktop: the link is only traced.
        std::cerr << "[Runtime] store link (no store on this desktop): " << url << "\n";
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        std::cerr << "[Runtime] cannot open " << url << ": " << SDL_GetError() << "\n";
    return true;
}

void Runtime::keepScreenAwake(bool awake) {
    _awake = awake;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Runtime::announceScreen(const std::string& name) {
#ifdef __EMSCRIPTEN__
    WebPage::announce(name);
#else
    (void)name;
#endif
}

// Only raises a flag for the main loop to poll; configure lowers it again.
void Runtime::quit() {
    _quit = true;
}

// Looks for the names anywhere in a lower-case copy, so llvmpipe (LLVM 15.0.6, 256 bits) matches
// whatever follows the name.
bool Runtime::isSoftwareRenderer(const std::string& renderer) {
    std::string lower = renderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

void Runtime::setGpuInfo(const std::string& vendor, const std::string& renderer,
                         const std::string& version) {
    _gpu = renderer + " / " + vendor + " / " + version;
    if (isSoftwareRenderer(renderer)) _gpu += " (software)";
}

void Runtime::setScreen(int widthPixels, int heightPixels, float dpi) {
    _screenWidth = widthPixels;
    _screenHeight = heightPixels;
    // A density of zero, below zero or NaN fails the comparison and falls back to 160, the field's
    // initial value.
    _density = dpi > 0 ? dpi : 160;
}

}  // namespace eng
