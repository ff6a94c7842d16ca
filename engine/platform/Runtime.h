#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions;

// Desktop form of the mobile application runtime: version, locale, storage, files, addresses,
// screen and GPU facts. One per process; the App configures it from the command line, and it
// works without a window (tests).
class Runtime {
  public:
    static Runtime& shared();

    void configure(const AppOptions& options);

    // The package's version number from the build, e.g. "1.0.0".
    static std::string versionNumber();
    // Locale id such as "ko-KR": --locale, else LC_ALL / LC_MESSAGES / LANG, else "en-US".
    const std::string& defaultLocale() const { return _locale; }
    // "ko_KR.UTF-8" -> "ko-KR"; "C" or empty -> "".
    static std::string localeFromPosix(const std::string& posix);
    // "android" or "ios".
    const std::string& platform() const { return _platform; }
    bool headless() const { return _headless; }
    // Milliseconds since 1970 by the wall clock; headless, the run's start by the wall clock
    // plus its virtual time, so that a replay, which starts where its recording started, names
    // its files as the recorded run did.
    long long epochMilliseconds() const;
    long long startEpochMilliseconds() const { return _startMs; }
    void setStartEpochMilliseconds(long long ms) { _startMs = ms; }

    // Folders, created on first use.
    std::filesystem::path privateStorage() const;
    std::filesystem::path sharedStorage() const;
    // Relative paths are taken inside privateStorage(). Writes create parent folders and are
    // traced ("fileWrite").
    std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& path) const;
    std::optional<std::string> readText(const std::filesystem::path& path) const;
    bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    bool writeText(const std::filesystem::path& path, const std::string& text);
    // A disk that holds only this many more bytes (a full disk at 0), for tests of failing
    // saves; nullopt: the real disk's room.
    void setFreeSpace(std::optional<uintmax_t> bytes) { _freeSpace = bytes; }
    bool fileExists(const std::filesystem::path& path) const;
    std::filesystem::path resolve(const std::filesystem::path& path) const;
    // A folder given on the command line, absolute (from the working folder) and normalised.
    static std::filesystem::path absoluteFolder(const std::string& folder);
    // The path as a person reads it: the home folder as "~".
    static std::string displayPath(const std::filesystem::path& path);
    // The user's pictures folder: "Pictures" below --storage when given, else the desktop's
    // (XDG_PICTURES_DIR, else ~/Pictures). Not created here: a save makes what it needs.
    std::filesystem::path picturesFolder() const;
    // A phone's shared-storage path on this desktop: "/sdcard/VERIROZIR/..." lands in the
    // pictures folder, any other "/sdcard/..." in sharedStorage(); other paths stay as they are.
    std::filesystem::path devicePath(const std::string& phonePath) const;

    // Opens an http, https or market address with the system's handler (never a shell); traced;
    // headless only traces; a market link is only traced on the desktop. Anything else is
    // refused, logged and traced ("openURLRefused"); false then.
    bool openURL(const std::string& url);
    static constexpr size_t MAX_LINK = 2048;
    static bool linkAllowed(const std::string& url);
    // Opens a file of our own (never an address) with the desktop's handler, traced as an
    // "openURL" of its file:// address; false when it is not a regular file.
    bool openFile(const std::filesystem::path& file);
    // --server: the maker's web server to talk to; empty: the game's own embedded one.
    const std::string& serverUrl() const { return _server; }
    void keepScreenAwake(bool awake);
    bool screenKeptAwake() const { return _awake; }
    // Tells the page around a web build which screen is up ("title"), for those who wait for it;
    // nothing elsewhere.
    void announceScreen(const std::string& name);
    // Ends the main loop after the current frame.
    void quit();
    bool quitRequested() const { return _quit; }

    // GPU driver description, e.g. "llvmpipe (LLVM 15.0.6, 256 bits) (software)".
    const std::string& gpuDescription() const { return _gpu; }
    void setGpuInfo(const std::string& vendor, const std::string& renderer,
                    const std::string& version);
    static bool isSoftwareRenderer(const std::string& renderer);

    // The screen the app fills (window framebuffer) in pixels, and the display's density (DPI).
    int screenWidth() const { return _screenWidth; }
    int screenHeight() const { return _screenHeight; }
    float density() const { return _density; }
    void setScreen(int widthPixels, int heightPixels, float dpi);

  private:
    Runtime();
    std::filesystem::path ensureFolder(const char* name) const;

    std::string _locale;
    std::string _platform = "android";
    bool _headless = false;
    long long _startMs = 0;
    std::string _server;
    std::filesystem::path _storage;
    bool _storageGiven = false;
    bool _awake = false;
    std::optional<uintmax_t> _freeSpace;
    bool _quit = false;
    std::string _gpu = "unknown";
    int _screenWidth = 480;
    int _screenHeight = 800;
    float _density = 160;
};

}  // namespace eng
