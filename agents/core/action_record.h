#pragma once
// What the agents did to one pending file, kept beside it (".<name>.done")
// until the file is filed. A pass that takes up a file an earlier pass began
// and did not end (a kill, a failure) does not do an action again that the
// record holds. Each action is on disk before its history row is written.

#include <set>
#include <string>
#include <string_view>

namespace agents {

// One action of one attached agent: its place in the agent file and its
// name, so that an agent changed since does not pass for the one recorded.
struct ActionKey {
    std::string agentId;
    int index = 0;
    std::string name;
};

class ActionRecord {
public:
    // Takes up the record of the pending file `path`, which holds `bytes`.
    // A record left by another file of that name is not taken up.
    void Open(const std::string& path, std::string_view bytes);
    bool Holds(const ActionKey& key) const;
    // Adds the action and flushes the record to disk; throws
    // platform::FileError.
    void Add(const ActionKey& key);
    // Removes the record of a file that has been filed; until the next
    // Open nothing is recorded.
    void Remove();
    bool IsOpen() const { return !path_.empty(); }

    // Removes the records in the pending folder whose file is gone.
    static void RemoveOrphans(const std::string& folder);

private:
    std::string path_;
    std::string identity_;       // the record's first line: which file it is of
    std::set<std::string> done_;
    bool onDisk_ = false;        // the file holds identity_ as its first line
    bool endsInLineBreak_ = true;
};

}  // namespace agents
