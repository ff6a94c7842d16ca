/*
 * Collects SVG texts from files, folders and frame templates, then rasterizes them on several
 * threads. Reading, template expansion and the check for duplicate names happen first on the
 * calling thread, so the workers touch no files. They share the job list, an atomic counter and
 * two result vectors in which each job has its own slot. The sprites therefore come out in name
 * order however the threads interleave.
 */
#include "tools/atlas-packer/SpriteLoader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/atlas-packer/FrameTemplate.h"
#include "tools/atlas-packer/SvgRasterizer.h"

namespace atlaspack {
namespace fs = std::filesystem;
namespace {

struct Job {
    std::string name;
    std::string sourceName;
    std::string svgText;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSvg(const fs::path& path) {
    return path.extension() == ".svg";
}

// Folders are not searched recursively and give only their .svg files, while a file named directly
// is taken whatever its extension. Sorting removes the dependence on directory order, which the
// file system leaves open.
std::vector<fs::path> expandInputs(const std::vector<std::string>& inputs) {
    std::vector<fs::path> files;
    for (const std::string& input : inputs) {
        const fs::path path(input);
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file() && isSvg(entry.path())) files.push_back(entry.path());
            }
        } else if (fs::is_regular_file(path)) {
            files.push_back(path);
        } else {
            throw std::runtime_error("no such input: " + input);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void addJobs(const fs::path& file, std::map<std::string, Job>& jobs) {
    const std::string fileName = file.filename().string();
    std::vector<Job> made;
    if (FrameTemplate::isTemplatePath(fileName)) {
        const std::string base = FrameTemplate::baseName(fileName);
        const FrameTemplate frames(readText(file), file.string());
        for (int i = 0; i < frames.frameCount(); ++i) {
            made.push_back({FrameTemplate::frameName(base, i),
                            file.string() + " frame " + std::to_string(i), frames.expand(i)});
        }
    } else {
        made.push_back({file.stem().string(), file.string(), readText(file)});
    }
    // The job is copied into the map, not moved, so its names are still there for the message when
    // the texture name is already taken.
    for (Job& job : made) {
        auto [it, fresh] = jobs.emplace(job.name, job);
        if (!fresh) {
            throw std::runtime_error("two sources for the texture " + job.name + ": " +
                                     it->second.sourceName + " and " + job.sourceName);
        }
    }
}

}  // namespace

std::vector<Sprite> SpriteLoader::load(const std::vector<std::string>& inputs) const {
    std::map<std::string, Job> byName;  // sorted by name
    for (const fs::path& file : expandInputs(inputs)) addJobs(file, byName);
    std::vector<Job> jobs;
    for (auto& [name, job] : byName) jobs.push_back(std::move(job));

    std::vector<std::optional<RasterImage>> images(jobs.size());
    std::vector<std::exception_ptr> errors(jobs.size());
    // Fetching and incrementing in one atomic step gives each index to exactly one thread, so the
    // slots need no lock.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                images[i].emplace(SvgRasterizer::rasterize(jobs[i].svgText, jobs[i].sourceName));
            } catch (...) {
                // An exception leaving a thread function would end the process, so it is kept for
                // the caller.
                errors[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> workers;
    const size_t count = std::min(size_t(_threads), jobs.size());
    // Counting starts at 1 because the calling thread works too: 8 threads and 3 jobs start 2
    // workers.
    for (size_t i = 1; i < count; ++i) workers.emplace_back(work);
    work();
    for (std::thread& t : workers) t.join();

    std::vector<Sprite> sprites;
    sprites.reserve(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Errors are checked in job order, so with several bad files the first by name is reported
        // on every run.
        if (errors[i]) std::rethrow_exception(errors[i]);
        sprites.push_back({std::move(jobs[i].name), std::move(*images[i])});
    }
    return sprites;
}

}  // namespace atlaspack
