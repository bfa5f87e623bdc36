#include "tests/support/home/tables_sound.h"

#include <cctype>

#include "platform/files.h"
#include "tests/support/command_output.h"
#include "xbase/sx.h"

namespace test_support {

namespace {

const char* const kPythonReaders = R"(import dbf, dbfread, glob, os, sys
for path in sorted(glob.glob(os.path.join(sys.argv[1], '*'))):
    if not path.lower().endswith('.dbf'):
        continue
    rows = len(dbfread.DBF(path, load=True, char_decode_errors='replace').records)
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    walked = sum(1 for _ in table)
    table.close()
    if walked < rows:
        print('%s: python3-dbf walks %d rows, dbfread reads %d' % (os.path.basename(path), walked, rows))
        sys.exit(1)
)";

// Every tag of every table walked by this engine: a tag that is not unique
// holds every row, a unique one no more rows than the table has.
std::string engineFaults(const std::string& folder)
{
    std::string faults;
    const int before = sx_WorkArea(nullptr);
    for (const std::string& name : platform::FindFiles(folder, "*")) {
        std::string extension = name.size() < 4 ? std::string() : name.substr(name.size() - 4);
        for (char& c : extension)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (extension != ".DBF")
            continue;
        const int area = sx_Use((folder + name).c_str(), nullptr, SX_READONLY, SX_DRIVER_FOX);
        if (area == 0) {
            faults += name + ": this engine cannot open it\n";
            continue;
        }
        const int rows = sx_RecCount();
        for (int order = 1; !sx_TagName(order).empty(); ++order) {
            sx_SetOrder(order);
            int walked = 0;
            for (sx_GoTop(); !sx_Eof() && walked <= rows; sx_Skip(1))
                ++walked;
            const bool unique = sx_IndexType(order) == SX_INDEX_UNIQUE || sx_IndexType(order) == SX_INDEX_UNIQUE_CONDITIONAL;
            if (unique ? walked > rows : walked != rows)
                faults += name + " " + sx_TagName(order) + ": this engine walks " + std::to_string(walked) +
                          " of " + std::to_string(rows) + " rows\n";
        }
        sx_Close();
    }
    if (before != 0)
        sx_Select(before);
    return faults;
}

}  // namespace

std::string tableFaults(const std::string& dataFolder)
{
    std::string faults;
    const std::string script = std::string(TARSEL_SOURCE_DIR_SUPPORT) + "/tests/support/verify_tables.pl";
    const CommandOutput perl = runCommand("perl " + shellQuoted(script) + " " + shellQuoted(dataFolder));
    if (perl.status != 0)
        faults += "Perl XBase: " + perl.output;
    const CommandOutput py =
        runCommand("/usr/bin/python3 -c " + shellQuoted(kPythonReaders) + " " + shellQuoted(dataFolder));
    if (py.status != 0)
        faults += "python3-dbf / dbfread: " + py.output;
    faults += engineFaults(dataFolder);
    return faults;
}

}  // namespace test_support
