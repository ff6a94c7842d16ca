/*
 * Turns command-line arguments into a ServerOptions and writes the help text. The parser starts
 * from the defaults and goes through the arguments once, left to right, so a repeated option keeps
 * its last value. An unknown option, an absent value or a number out of range ends it with
 * std::invalid_argument. Paths and names are stored as given; Server fills in the defaults for the
 * picture folder and the database and opens the files.
 */
#include "server/ServerOptions.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace lumosrv {

ServerOptions ServerOptions::parse(const std::vector<std::string>& args) {
    ServerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on, so that the loop does not read the value as an option. The next argument is
        // taken whatever it looks like: "--db --quiet" names a database "--quiet".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help still throws.
            o.help = true;
        } else if (a == "--port") {
            const std::string& v = value();
            char* end = nullptr;
            long port = std::strtol(v.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so "80x" leaves end at the 'x'
            // and fails. Empty text needs its own test because end then points at the terminator,
            // and a number too big for a long is clamped and fails the range.
            if (v.empty() || *end != '\0' || port < 0 || port > 65535)
                throw std::invalid_argument("--port expects 0..65535, got '" + v + "'");
            o.port = static_cast<int>(port);
        } else if (a == "--host") {
            o.host = value();
        } else if (a == "--content") {
            o.content = value();
        } else if (a == "--variant") {
            o.variant = value();
        } else if (a == "--pictures") {
            o.pictures = value();
        } else if (a == "--db") {
            o.db = value();
        } else if (a == "--site") {
            o.site = value();
        } else if (a == "--db-max-mb") {
            const std::string& v = value();
            char* end = nullptr;
            long long mb = std::strtoll(v.c_str(), &end, 10);
            // The upper limit keeps the product below in range: 2^30 MB is 2^50 bytes.
            if (v.empty() || *end != '\0' || mb < 1 || mb > (1LL << 30))
                throw std::invalid_argument("--db-max-mb expects a size in MB, got '" + v + "'");
            o.dbMaxBytes = mb * 1024 * 1024;
        } else if (a == "--quiet") {
            o.log = false;
        } else if (a == "--fault") {
            const std::string& name = value();
            auto fault = faultFromName(name);
            // A name that maps to no fault is refused as well; leaving the option out is how to
            // ask for none.
            if (!fault || *fault == Fault::None)
                throw std::invalid_argument(
                    "--fault expects refuse, slow S, 500, html, truncated, wrongtypes or huge, "
                    "got '" +
                    name + "'");
            o.fault = *fault;
            // This mode alone takes a second value, so "--fault slow 2.5" uses up three arguments.
            if (o.fault == Fault::Slow) {
                const std::string& v = value();
                char* end = nullptr;
                double s = std::strtod(v.c_str(), &end);
                // strtod also reads "nan" and "inf"; a NaN would pass both range comparisons, so
                // isfinite() is needed.
                if (v.empty() || *end != '\0' || !std::isfinite(s) || s < 0 || s > 3600)
                    throw std::invalid_argument("--fault slow expects seconds, got '" + v + "'");
                o.slowSeconds = s;
            }
        } else {
            throw std::invalid_argument("unknown option '" + a + "' (see --help)");
        }
    }
    return o;
}

// The limits and defaults are plain text here, so a change to Server::MAX_REQUEST or to the
// default database name must be repeated by hand.
std::string ServerOptions::helpText(const std::string& program) {
    std::ostringstream out;
    out << "Usage: " << program << " [options]\n"
        << "\n"
        << "The maker's web server of Chef Lumo: version check, ad-reward reports, click logs\n"
        << "and the house-ad, offer and exit-icon pictures. Every check, report and click is a\n"
        << "row of SQLite or PostgreSQL; GET /status counts them. A request must arrive whole\n"
        << "within 5 s of its first byte, with a body of 64 KiB at most.\n"
        << "\n"
        << "Options:\n"
        << "  --help             show this text and exit\n"
        << "  --port N           port to listen on (default 0: a free one, printed at start)\n"
        << "  --host ADDR        address to listen on (default 127.0.0.1)\n"
        << "  --content FILE     the answers (default: the built default content)\n"
        << "  --variant NAME     answer as the case NAME of variants.json beside the content\n"
        << "                     file: its members replace those of the answer, its files are\n"
        << "                     served in place of the picture folder's\n"
        << "  --pictures DIR     picture folder (default: pictures/ beside the content file)\n"
        << "  --db WHERE         SQLite file (default lumo-server.db) or a PostgreSQL address\n"
        << "                     postgresql://user@host:port/dbname (same tables)\n"
        << "  --db-max-mb N      SQLite only: refuse rows once the file reaches N MB\n"
        << "  --site DIR         serve the files of DIR (the web build) beside the API; the\n"
        << "                     API's paths answer first, so the page is /index.html\n"
        << "  --quiet            no request log\n"
        << "  --fault MODE       misbehave on purpose: refuse, slow S, 500, html, truncated,\n"
        << "                     wrongtypes or huge\n";
    return out.str();
}

}  // namespace lumosrv
