/*
 * Lets a test look into a database file by running one query and copying the result out as text.
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Rows of one query on a SQLite file, each column as text; none when it cannot be read.
inline std::vector<std::map<std::string, std::string>> dbRows(const std::filesystem::path& db,
                                                              const std::string& sql) {
    std::vector<std::map<std::string, std::string>> out;
    sqlite3* handle = nullptr;
    // Read-only, so a missing file is an error and is not created.
    if (sqlite3_open_v2(db.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::map<std::string, std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = sqlite3_column_text(stmt, i);
                // A NULL column reads as an empty string, and of two columns with the same name
                // the later one stands.
                row[sqlite3_column_name(stmt, i)] = text ? reinterpret_cast<const char*>(text) : "";
            }
            out.push_back(std::move(row));
        }
    }
    // The statement goes first, since SQLite will not close a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return out;
}
