// Listing, extracting and packing resource containers.

#include <filesystem>

#include "admin.h"
#include "base/atomic_file.h"
#include "container/resource_container.h"

namespace rz::admin {

namespace {

// `error` is captured by reference, so containerCommand declares it before the container that
// keeps the hook; after a failed open it holds the last text the container reported.
ResourceContainer openContainer(const std::string& path, std::string& error) {
    ResourceContainer container;
    container.setErrorHook([&error](const std::string& text) { error = text; });
    std::error_code ec;
    // A missing path or a folder gets its own message before open is tried at all.
    if (!std::filesystem::is_regular_file(path, ec)) throw UsageError("cannot read '" + path + "'");
    // When open fails without reporting any text, the generic message is used instead.
    if (!container.open(path)) throw UsageError("'" + path + "': " + (error.empty() ? "not a resource container" : error));
    return container;
}

}  // namespace

// Dispatches on the first argument, and each subcommand also needs an exact argument count: list
// 2, extract 4, pack at least 3. Any other combination, including no arguments at all, falls
// through to the usage error.
int containerCommand(const Args& args) {
    const std::string sub = args.empty() ? "" : args[0];
    std::string error;
    if (sub == "list" && args.size() == 2) {
        ResourceContainer container = openContainer(args[1], error);
        const ContainerListing listing = container.entries();
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& e : listing.entries) entries.push_back({{"name", utf8(e.name)}, {"size", e.data.size()}});
        // The listing is printed before the damage is thrown, so the readable entries still reach
        // the output while the status reports that the list is incomplete.
        printJson({{"entries", std::move(entries)}, {"damaged", listing.damaged}});
        // The entries before the damage are shown; the status says they are not all.
        if (listing.damaged)
            throw UsageError("'" + args[1] + "': damaged after entry " + std::to_string(listing.entries.size()));
        return 0;
    }
    if (sub == "extract" && args.size() == 4) {
        ResourceContainer container = openContainer(args[1], error);
        std::span<const std::uint8_t> data;
        // `data` views the container's own bytes, so the container stays alive until the write
        // below has finished.
        if (!container.find(args[2], data)) throw UsageError("no entry '" + args[2] + "' in '" + args[1] + "'");
        if (!writeFileAtomically(args[3], std::string_view(reinterpret_cast<const char*>(data.data()), data.size())))
            throw UsageError("cannot write '" + args[3] + "'");
        return 0;
    }
    if (sub == "pack" && args.size() >= 3) {
        std::vector<ContainerEntry> entries;
        // args[1] is the output file, and every argument from index 2 on is an input file.
        for (std::size_t i = 2; i < args.size(); ++i) {
            std::string bytes;
            if (!readWholeFile(args[i], bytes)) throw UsageError("cannot read '" + args[i] + "'");
            // Only the last path component names the entry, so "img/a.png" is stored as "a.png".
            const std::string name = std::filesystem::path(args[i]).filename().string();
            if (name.size() > kEntryNameMax) throw UsageError("entry name too long: '" + name + "'");
            entries.push_back({name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        }
        // Nothing is written until every input has been read and every name accepted, so a refused
        // pack leaves no output file.
        if (!writeContainerFile(args[1], entries)) throw UsageError("cannot write '" + args[1] + "'");
        return 0;
    }
    throw UsageError("usage: rizazive-admin container list FILE | extract FILE NAME OUT | pack OUT FILE...");
}

}  // namespace rz::admin
