// A temporary folder for a test's files, and running a child in it.
#ifndef RZV_TEST_FOLDER_H
#define RZV_TEST_FOLDER_H

#include "child.h"
#include "rzv/common_area.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct Folder {
    std::string path;
    Folder()
    {
        char name[] = "/tmp/rzv_units_XXXXXX";
        path = mkdtemp(name);
    }
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string at(const std::string &name) const { return path + "/" + name; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        if (DIR *d = opendir(path.c_str())) {
            while (dirent64 *e = readdir64(d))
                if (e->d_name[0] != '.')
                    out.emplace_back(e->d_name);
            closedir(d);
        }
        return out;
    }
};

inline void put_file(const std::string &name, const std::string &bytes)
{
    FILE *f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Runs body in the folder, then the program's end.
template <class F> ChildResult in_folder(const Folder &f, F body)
{
    return run_child([&] {
        if (chdir(f.path.c_str()) != 0)
            _exit(99);
        body();
        rzv_lca.end_routine();
    });
}

#endif
